// The administrative template (installer/policy/tickabee.admx and LANGUAGE/tickabee.adml), read
// with the platform's own XML reader (XmlLite), against the table of the values the settings
// are read from (settingValues): every value has one policy of both classes at the policy key,
// with the value's name, its type and the numbers or length the code accepts, and no policy
// writes a value the code does not read; every string and presentation the template names is in
// the texts of every language, and every box of a presentation belongs to an element of its
// policy; each language's texts have the English ones' ids, boxes, values, numbers and paths.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings/setting_values.h"
#include "settings/settings.h"

namespace {

const WCHAR policyNamespace[] = L"http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions";
const WCHAR admxPath[] = TEST_POLICY_DIR L"\\tickabee.admx";
// The languages of the texts, each a folder beside the template; English first.
const WCHAR *const admlLanguages[] = {L"en-US", L"de-DE", L"fr-FR", L"es-ES", L"it-IT",
                                      L"nl-NL", L"pt-BR", L"pl-PL", L"ja-JP"};

// One element of an XML file: its local name and namespace, attributes, the text directly
// inside it, and its child elements.
struct XmlElement {
    std::wstring name;
    std::wstring space;
    std::map<std::wstring, std::wstring> attributes;
    std::wstring text;
    std::vector<XmlElement> children;
    UINT line = 0;

    const std::wstring *Attribute(const WCHAR *attribute) const
    {
        auto found = attributes.find(attribute);
        return found == attributes.end() ? nullptr : &found->second;
    }
    std::wstring AttributeOr(const WCHAR *attribute, const WCHAR *otherwise) const
    {
        const std::wstring *value = Attribute(attribute);
        return value != nullptr ? *value : std::wstring(otherwise);
    }
    const XmlElement *Child(const WCHAR *childName) const
    {
        for (const XmlElement &child : children)
            if (child.name == childName)
                return &child;
        return nullptr;
    }
    std::vector<const XmlElement *> Children(const WCHAR *childName) const
    {
        std::vector<const XmlElement *> found;
        for (const XmlElement &child : children)
            if (child.name == childName)
                found.push_back(&child);
        return found;
    }
};

std::string Narrow(const std::wstring &text)
{
    std::string narrow;
    for (WCHAR c : text)
        narrow.push_back(c < 128 ? (char)c : '?');
    return narrow;
}

typedef HRESULT(WINAPI *CreateXmlReaderFunction)(REFIID, void **, IMalloc *);

// Reads a whole XML file into `root` with XmlLite (no DTDs); false with the reason in `error`
// when the file cannot be opened or is not well-formed. Wine 8's XmlLite takes a repeated
// attribute and a prefix no namespace declares, which Windows' refuses: both are refused here
// on either. (It also passes an undeclared entity reference over; xmllint's test refuses that.)
bool ReadXmlFile(const WCHAR *path, XmlElement *root, std::wstring *error)
{
    HMODULE xmllite = LoadLibraryW(L"xmllite.dll");
    if (xmllite == NULL) {
        *error = L"xmllite.dll does not load";
        return false;
    }
    CreateXmlReaderFunction createReader = (CreateXmlReaderFunction)(void *)GetProcAddress(xmllite, "CreateXmlReader");
    IStream *stream = NULL;
    IXmlReader *reader = NULL;
    bool ok = false;
    if (createReader == NULL) {
        *error = L"xmllite.dll has no CreateXmlReader";
    } else if (FAILED(SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_WRITE, FILE_ATTRIBUTE_NORMAL, FALSE,
                                             NULL, &stream))) {
        *error = std::wstring(L"cannot open ") + path;
    } else if (FAILED(createReader(__uuidof(IXmlReader), (void **)&reader, NULL))
               || FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit))
               || FAILED(reader->SetInput(stream))) {
        *error = L"XmlLite refuses to read the file";
    } else {
        // The open elements, innermost last; a parent's children grow only while it is last.
        std::vector<XmlElement *> open;
        bool haveRoot = false;
        std::wstring problem;
        XmlNodeType type = XmlNodeType_None;
        HRESULT result = S_OK;
        while (problem.empty() && (result = reader->Read(&type)) == S_OK) {
            if (type == XmlNodeType_Element) {
                XmlElement element;
                const WCHAR *text = NULL;
                reader->GetLocalName(&text, NULL);
                element.name = text;
                reader->GetNamespaceUri(&text, NULL);
                element.space = text;
                reader->GetLineNumber(&element.line);
                // Wine names the element "p:a" but gives it no prefix and no namespace.
                const WCHAR *qualified = NULL;
                reader->GetQualifiedName(&qualified, NULL);
                if (wcschr(qualified, L':') != NULL && element.space.empty())
                    problem = std::wstring(qualified) + L": a prefix of no namespace";
                bool empty = reader->IsEmptyElement() != FALSE;
                for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK; more = reader->MoveToNextAttribute()) {
                    if (reader->IsDefault())
                        continue;
                    const WCHAR *attributeSpace = NULL;
                    reader->GetNamespaceUri(&attributeSpace, NULL);
                    if (wcscmp(attributeSpace, L"http://www.w3.org/2000/xmlns/") == 0)
                        continue;   // a namespace declaration
                    const WCHAR *attributeName = NULL;
                    const WCHAR *value = NULL;
                    reader->GetLocalName(&attributeName, NULL);
                    reader->GetValue(&value, NULL);
                    if (!element.attributes.insert(std::make_pair(std::wstring(attributeName), std::wstring(value))).second)
                        problem = L"the attribute " + std::wstring(attributeName) + L" twice";
                }
                reader->MoveToElement();
                XmlElement *added = NULL;
                if (open.empty()) {
                    *root = element;
                    haveRoot = true;
                    added = root;
                } else {
                    open.back()->children.push_back(element);
                    added = &open.back()->children.back();
                }
                if (!empty)
                    open.push_back(added);
            } else if (type == XmlNodeType_EndElement) {
                if (!open.empty())
                    open.pop_back();
            } else if ((type == XmlNodeType_Text || type == XmlNodeType_CDATA) && !open.empty()) {
                const WCHAR *text = NULL;
                reader->GetValue(&text, NULL);
                open.back()->text += text;
            }
        }
        UINT line = 0;
        reader->GetLineNumber(&line);
        if (FAILED(result) || !problem.empty()) {
            *error = std::wstring(path) + L" is not well-formed XML (line " + std::to_wstring(line) + L")";
            if (!problem.empty())
                *error += L": " + problem;
        } else if (!haveRoot) {
            *error = std::wstring(path) + L" holds no element";
        } else {
            ok = true;
        }
    }
    if (reader != NULL)
        reader->Release();
    if (stream != NULL)
        stream->Release();
    FreeLibrary(xmllite);
    return ok;
}

// Every element below `element` (itself included), depth first.
void CollectElements(const XmlElement &element, std::vector<const XmlElement *> *all)
{
    all->push_back(&element);
    for (const XmlElement &child : element.children)
        CollectElements(child, all);
}

// "X" of an attribute value "$(KIND.X)", or empty.
std::wstring ReferenceName(const std::wstring &value, const std::wstring &kind)
{
    std::wstring start = L"$(" + kind + L".";
    if (value.size() <= start.size() + 1 || value.compare(0, start.size(), start) != 0 || value.back() != L')')
        return std::wstring();
    return value.substr(start.size(), value.size() - start.size() - 1);
}

bool ParseNumber(const std::wstring &text, unsigned long long *number)
{
    if (text.empty() || text.size() > 20)
        return false;
    unsigned long long value = 0;
    for (WCHAR c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (unsigned)(c - L'0');
    }
    *number = value;
    return true;
}

// "MAJOR.MINOR" as two numbers.
bool ParseVersion(const std::wstring &text, std::pair<unsigned long long, unsigned long long> *version)
{
    size_t dot = text.find(L'.');
    return dot != std::wstring::npos && ParseNumber(text.substr(0, dot), &version->first)
           && ParseNumber(text.substr(dot + 1), &version->second);
}

// The template and the texts of every language, read once; `adml` is the English texts.
struct Template {
    bool read = false;
    std::wstring error;
    XmlElement admx;
    XmlElement adml;
    std::vector<std::pair<std::wstring, XmlElement>> languages;   // every language's, English first
};

const Template &TheTemplate()
{
    static Template loaded;
    static bool tried = false;
    if (!tried) {
        tried = true;
        loaded.read = ReadXmlFile(admxPath, &loaded.admx, &loaded.error);
        for (const WCHAR *language : admlLanguages) {
            if (!loaded.read)
                break;
            std::wstring path = std::wstring(TEST_POLICY_DIR) + L"\\" + language + L"\\tickabee.adml";
            XmlElement texts;
            loaded.read = ReadXmlFile(path.c_str(), &texts, &loaded.error);
            loaded.languages.push_back(std::make_pair(std::wstring(language), texts));
        }
        if (loaded.read)
            loaded.adml = loaded.languages[0].second;
    }
    return loaded;
}

std::vector<const XmlElement *> Policies(const XmlElement &admx)
{
    const XmlElement *policies = admx.Child(L"policies");
    return policies != nullptr ? policies->Children(L"policy") : std::vector<const XmlElement *>();
}

// Everything the template writes into one value name.
struct ValueWrites {
    std::set<std::wstring> policies;
    std::set<std::wstring> keys;
    std::set<std::wstring> classes;
    std::set<DWORD> types;
    std::vector<std::pair<unsigned long long, unsigned long long>> numbers;   // REG_DWORD, REG_QWORD: ranges
    std::vector<unsigned long long> lengths;                                   // REG_SZ: a text box's longest string
};

struct TemplateWrites {
    std::map<std::wstring, ValueWrites> values;
    std::vector<std::string> problems;   // what Group Policy would write that this reading cannot tell
};

void AddWrite(TemplateWrites *writes, const XmlElement &policy, const std::wstring &key, const std::wstring &valueName,
              DWORD type)
{
    ValueWrites &value = writes->values[valueName];
    value.policies.insert(policy.AttributeOr(L"name", L""));
    value.keys.insert(key);
    value.classes.insert(policy.AttributeOr(L"class", L""));
    value.types.insert(type);
}

// A <value> (enabledValue, an enum's item, ...): its type and number. A deletion writes nothing.
void AddValue(TemplateWrites *writes, const XmlElement &policy, const std::wstring &key, const std::wstring &valueName,
              const XmlElement &value, const char *where)
{
    if (value.children.size() != 1) {
        writes->problems.push_back(std::string(where) + " of " + Narrow(policy.AttributeOr(L"name", L"")) + " holds "
                                   + std::to_string(value.children.size()) + " values, not one");
        return;
    }
    const XmlElement &written = value.children[0];
    if (written.name == L"delete")
        return;
    if (written.name == L"string") {
        AddWrite(writes, policy, key, valueName, REG_SZ);
        writes->values[valueName].lengths.push_back(written.text.size());
        return;
    }
    unsigned long long number = 0;
    if ((written.name == L"decimal" || written.name == L"longDecimal")
        && ParseNumber(written.AttributeOr(L"value", L""), &number)) {
        AddWrite(writes, policy, key, valueName, written.name == L"decimal" ? REG_DWORD : REG_QWORD);
        writes->values[valueName].numbers.push_back(std::make_pair(number, number));
        return;
    }
    writes->problems.push_back(std::string(where) + " of " + Narrow(policy.AttributeOr(L"name", L"")) + " is a "
                               + Narrow(written.name) + " this test cannot read");
}

void AddValueList(TemplateWrites *writes, const XmlElement &policy, const std::wstring &key, const XmlElement &list,
                  const char *where)
{
    std::wstring listKey = list.AttributeOr(L"defaultKey", key.c_str());
    for (const XmlElement *item : list.Children(L"item")) {
        const XmlElement *value = item->Child(L"value");
        if (value != nullptr)
            AddValue(writes, policy, item->AttributeOr(L"key", listKey.c_str()), item->AttributeOr(L"valueName", L""),
                     *value, where);
    }
}

// What each policy writes where, as Group Policy's editors write it: a policy's own value
// (enabledValue, disabledValue, their lists) and each of its elements.
TemplateWrites ReadWrites(const XmlElement &admx)
{
    TemplateWrites writes;
    for (const XmlElement *policy : Policies(admx)) {
        std::wstring name = policy->AttributeOr(L"name", L"");
        std::wstring key = policy->AttributeOr(L"key", L"");
        if (const std::wstring *valueName = policy->Attribute(L"valueName")) {
            const XmlElement *enabled = policy->Child(L"enabledValue");
            const XmlElement *disabled = policy->Child(L"disabledValue");
            // Without both, the editors write numbers of their own choosing into the value.
            if (enabled == nullptr || disabled == nullptr)
                writes.problems.push_back(Narrow(name) + " names its own value without both an enabledValue and a disabledValue");
            if (enabled != nullptr)
                AddValue(&writes, *policy, key, *valueName, *enabled, "enabledValue");
            if (disabled != nullptr)
                AddValue(&writes, *policy, key, *valueName, *disabled, "disabledValue");
        }
        for (const WCHAR *list : {L"enabledList", L"disabledList"})
            if (const XmlElement *values = policy->Child(list))
                AddValueList(&writes, *policy, key, *values, Narrow(list).c_str());
        const XmlElement *elements = policy->Child(L"elements");
        if (elements == nullptr)
            continue;
        for (const XmlElement &element : elements->children) {
            std::wstring elementKey = element.AttributeOr(L"key", key.c_str());
            std::wstring valueName = element.AttributeOr(L"valueName", L"");
            unsigned long long minimum = 0, maximum = 0, length = 0;
            if (element.name == L"text") {
                AddWrite(&writes, *policy, elementKey, valueName,
                         element.AttributeOr(L"expandable", L"false") == L"true" ? REG_EXPAND_SZ : REG_SZ);
                ParseNumber(element.AttributeOr(L"maxLength", L"1023"), &length);
                writes.values[valueName].lengths.push_back(length);
            } else if (element.name == L"decimal" || element.name == L"longDecimal") {
                bool asText = element.AttributeOr(L"storeAsText", L"false") == L"true";
                AddWrite(&writes, *policy, elementKey, valueName,
                         asText ? REG_SZ : element.name == L"decimal" ? REG_DWORD : REG_QWORD);
                if (!ParseNumber(element.AttributeOr(L"minValue", L"0"), &minimum)
                    || !ParseNumber(element.AttributeOr(L"maxValue", L"9999"), &maximum) || minimum > maximum)
                    writes.problems.push_back(Narrow(name) + ": the range of " + Narrow(valueName) + " is no range");
                writes.values[valueName].numbers.push_back(std::make_pair(minimum, maximum));
            } else if (element.name == L"enum") {
                for (const XmlElement *item : element.Children(L"item")) {
                    if (const XmlElement *value = item->Child(L"value"))
                        AddValue(&writes, *policy, elementKey, valueName, *value, "an enum item");
                    if (const XmlElement *list = item->Child(L"valueList"))
                        AddValueList(&writes, *policy, elementKey, *list, "an enum item's list");
                }
            } else if (element.name == L"boolean") {
                // Without values of its own a check box writes 1 and 0.
                const XmlElement *trueValue = element.Child(L"trueValue");
                const XmlElement *falseValue = element.Child(L"falseValue");
                if (trueValue == nullptr || falseValue == nullptr) {
                    AddWrite(&writes, *policy, elementKey, valueName, REG_DWORD);
                    writes.values[valueName].numbers.push_back(std::make_pair(0ull, 1ull));
                }
                if (trueValue != nullptr)
                    AddValue(&writes, *policy, elementKey, valueName, *trueValue, "trueValue");
                if (falseValue != nullptr)
                    AddValue(&writes, *policy, elementKey, valueName, *falseValue, "falseValue");
            } else if (element.name == L"multiText") {
                AddWrite(&writes, *policy, elementKey, valueName, REG_MULTI_SZ);
            } else {
                writes.problems.push_back(Narrow(name) + " has a " + Narrow(element.name)
                                          + " element, which writes values of names this test cannot tell");
            }
        }
    }
    return writes;
}

// The numbers of a set of ranges, merged: [a, b] and [b + 1, c] make [a, c].
std::vector<std::pair<unsigned long long, unsigned long long>> Merged(
    std::vector<std::pair<unsigned long long, unsigned long long>> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<unsigned long long, unsigned long long>> merged;
    for (const auto &range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

const char *TypeName(DWORD type)
{
    switch (type) {
    case REG_SZ:
        return "REG_SZ";
    case REG_EXPAND_SZ:
        return "REG_EXPAND_SZ";
    case REG_DWORD:
        return "REG_DWORD";
    case REG_QWORD:
        return "REG_QWORD";
    case REG_MULTI_SZ:
        return "REG_MULTI_SZ";
    default:
        return "another type";
    }
}

class PolicyTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Template &t = TheTemplate();
        ASSERT_TRUE(t.read) << Narrow(t.error);
        ASSERT_EQ(t.admx.name, L"policyDefinitions");
        for (const auto &language : t.languages)
            ASSERT_EQ(language.second.name, L"policyDefinitionResources") << Narrow(language.first);
    }
};

TEST(PolicyTemplateReader, ReadsAFileAndRefusesOneThatIsNotWellFormed)
{
    WCHAR folder[MAX_PATH];
    ASSERT_NE(GetTempPathW(ARRAYSIZE(folder), folder), 0u);
    struct Case {
        const char *content;
        bool wellFormed;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a x=\"1\"><b>t&amp;u</b><c/></a>", true},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a><b></a>", false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a x=\"1\" x=\"2\"/>", false},
        {"", false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/><b/>", false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><p:a/>", false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>x</a>y", false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a b=\"<\"/>", false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
    };
    for (const Case &c : cases) {
        std::wstring path = std::wstring(folder) + L"policy_template_reader.xml";
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, c.content, (DWORD)strlen(c.content), &written, NULL);
        CloseHandle(file);
        XmlElement root;
        std::wstring error;
        EXPECT_EQ(ReadXmlFile(path.c_str(), &root, &error), c.wellFormed) << c.content << ": " << Narrow(error);
        if (c.wellFormed) {
            EXPECT_EQ(root.name, L"a");
            EXPECT_EQ(root.AttributeOr(L"x", L""), L"1");
            ASSERT_EQ(root.children.size(), 2u);
            EXPECT_EQ(root.children[0].text, L"t&u");
            EXPECT_EQ(root.children[1].name, L"c");
        }
        DeleteFileW(path.c_str());
    }
}

TEST_F(PolicyTemplate, EveryElementIsInTheGroupPolicyNamespace)
{
    std::vector<const XmlElement *> files = {&TheTemplate().admx};
    for (const auto &language : TheTemplate().languages)
        files.push_back(&language.second);
    for (const XmlElement *file : files) {
        std::vector<const XmlElement *> all;
        CollectElements(*file, &all);
        for (const XmlElement *element : all)
            EXPECT_EQ(element->space, policyNamespace) << Narrow(element->name) << " on line " << element->line;
    }
}

TEST_F(PolicyTemplate, EveryValueTheCodeReadsHasOnePolicyOfBothClassesAtThePolicyKey)
{
    TemplateWrites writes = ReadWrites(TheTemplate().admx);
    for (const SettingValue &setting : settingValues) {
        std::wstring name = setting.name;
        SCOPED_TRACE(Narrow(name));
        auto found = writes.values.find(name);
        ASSERT_NE(found, writes.values.end()) << "no policy writes " << Narrow(name);
        const ValueWrites &value = found->second;
        EXPECT_EQ(value.policies.size(), 1u) << "one policy a value";
        EXPECT_EQ(value.keys, std::set<std::wstring>({policyKeyPath}));
        EXPECT_EQ(value.classes, std::set<std::wstring>({L"Both"})) << "for the computer and for the user";
        ASSERT_EQ(value.types.size(), 1u);
        EXPECT_STREQ(TypeName(*value.types.begin()), TypeName(setting.type));
        if (setting.type == REG_SZ) {
            // What the saver reads of a string value: a field of SettingsTextChars with its terminator.
            for (unsigned long long length : value.lengths)
                EXPECT_EQ(length, (unsigned long long)SettingsTextChars - 1);
        } else {
            // The numbers an administrator can give are those the code gives a meaning of their own.
            auto merged = Merged(value.numbers);
            ASSERT_EQ(merged.size(), 1u) << "the numbers leave a gap";
            EXPECT_EQ(merged[0].first, setting.minimum);
            EXPECT_EQ(merged[0].second, setting.maximum);
        }
    }
}

TEST_F(PolicyTemplate, NoPolicyWritesAValueTheCodeDoesNotRead)
{
    TemplateWrites writes = ReadWrites(TheTemplate().admx);
    for (const std::string &problem : writes.problems)
        ADD_FAILURE() << problem;
    std::set<std::wstring> read;
    for (const SettingValue &setting : settingValues)
        read.insert(setting.name);
    for (const auto &value : writes.values)
        EXPECT_TRUE(read.count(value.first)) << "a policy writes '" << Narrow(value.first) << "', which the code does not read";
    EXPECT_FALSE(Policies(TheTemplate().admx).empty());
}

TEST_F(PolicyTemplate, EveryPolicyIsInTheTickabeeCategoryAndSupportedOnDefinitionsOfItsOwn)
{
    const XmlElement &admx = TheTemplate().admx;
    std::set<std::wstring> categories, definitions, prefixes;
    if (const XmlElement *list = admx.Child(L"categories"))
        for (const XmlElement *category : list->Children(L"category"))
            categories.insert(category->AttributeOr(L"name", L""));
    if (const XmlElement *supported = admx.Child(L"supportedOn"))
        if (const XmlElement *list = supported->Child(L"definitions"))
            for (const XmlElement *definition : list->Children(L"definition"))
                definitions.insert(definition->AttributeOr(L"name", L""));
    const XmlElement *namespaces = admx.Child(L"policyNamespaces");
    ASSERT_NE(namespaces, nullptr);
    const XmlElement *target = namespaces->Child(L"target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->AttributeOr(L"namespace", L""), L"Morvell.Policies.Tickabee");
    // Nothing of another template: it loads on its own, in the central store and in Intune.
    EXPECT_TRUE(namespaces->Children(L"using").empty());
    EXPECT_EQ(categories, std::set<std::wstring>({L"Tickabee"}));
    for (const XmlElement *policy : Policies(admx)) {
        SCOPED_TRACE(Narrow(policy->AttributeOr(L"name", L"")));
        const XmlElement *parent = policy->Child(L"parentCategory");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->AttributeOr(L"ref", L""), L"Tickabee");
        const XmlElement *supported = policy->Child(L"supportedOn");
        ASSERT_NE(supported, nullptr);
        EXPECT_TRUE(definitions.count(supported->AttributeOr(L"ref", L""))) << "supportedOn names no definition of the file";
    }
    // The texts of every language are at least as new as the template asks for.
    const XmlElement *resources = admx.Child(L"resources");
    ASSERT_NE(resources, nullptr);
    std::pair<unsigned long long, unsigned long long> revision, required;
    ASSERT_TRUE(ParseVersion(resources->AttributeOr(L"minRequiredRevision", L""), &required));
    for (const auto &language : TheTemplate().languages) {
        ASSERT_TRUE(ParseVersion(language.second.AttributeOr(L"revision", L""), &revision)) << Narrow(language.first);
        EXPECT_GE(revision, required) << Narrow(language.first);
    }
}

TEST_F(PolicyTemplate, EveryStringTheTemplateNamesIsInTheTextsOfEveryLanguageAndEveryTextIsNamed)
{
  for (const auto &language : TheTemplate().languages) {
    SCOPED_TRACE(Narrow(language.first));
    std::map<std::wstring, std::wstring> strings;
    const XmlElement *resources = language.second.Child(L"resources");
    ASSERT_NE(resources, nullptr);
    const XmlElement *table = resources->Child(L"stringTable");
    ASSERT_NE(table, nullptr);
    for (const XmlElement *string : table->Children(L"string"))
        strings[string->AttributeOr(L"id", L"")] = string->text;
    std::vector<const XmlElement *> all;
    CollectElements(TheTemplate().admx, &all);
    std::set<std::wstring> named;
    for (const XmlElement *element : all) {
        for (const auto &attribute : element->attributes) {
            if (attribute.second.compare(0, 2, L"$(") != 0)
                continue;
            std::wstring name = ReferenceName(attribute.second, L"string");
            if (name.empty() && ReferenceName(attribute.second, L"presentation").empty()) {
                ADD_FAILURE() << Narrow(attribute.first) << "=\"" << Narrow(attribute.second) << "\" on line "
                              << element->line << " is no reference to a string or a presentation";
                continue;
            }
            if (name.empty())
                continue;
            named.insert(name);
            auto found = strings.find(name);
            if (found == strings.end())
                ADD_FAILURE() << "$(string." << Narrow(name) << ") on line " << element->line << " is not in the ADML";
            else
                EXPECT_FALSE(found->second.empty()) << "the string " << Narrow(name) << " is empty";
        }
    }
    for (const auto &string : strings)
        EXPECT_TRUE(named.count(string.first)) << "the ADML's string " << Narrow(string.first) << " is named nowhere";
    // Every policy has its name and explanation, and the explanation says what the default is
    // (in the other languages the numbers and names that say it, below).
    for (const XmlElement *policy : Policies(TheTemplate().admx)) {
        std::wstring explanation = ReferenceName(policy->AttributeOr(L"explainText", L""), L"string");
        ASSERT_FALSE(explanation.empty()) << Narrow(policy->AttributeOr(L"name", L"")) << " has no explanation";
        if (language.first == L"en-US") {
            EXPECT_NE(strings[explanation].find(L"default"), std::wstring::npos)
                << Narrow(policy->AttributeOr(L"name", L"")) << "'s explanation does not give the default";
        }
    }
  }
}

// The element a presentation's box may be bound to.
const WCHAR *ElementOfBox(const std::wstring &box)
{
    static const std::pair<const WCHAR *, const WCHAR *> boxes[] = {
        {L"textBox", L"text"},       {L"comboBox", L"text"},          {L"decimalTextBox", L"decimal"},
        {L"dropdownList", L"enum"},  {L"checkBox", L"boolean"},       {L"listBox", L"list"},
        {L"multiTextBox", L"multiText"}, {L"longDecimalTextBox", L"longDecimal"},
    };
    for (const auto &pair : boxes)
        if (box == pair.first)
            return pair.second;
    return nullptr;
}

TEST_F(PolicyTemplate, EveryPresentationIsInTheTextsOfEveryLanguageAndItsBoxesAreThoseOfItsPolicysElements)
{
  for (const auto &language : TheTemplate().languages) {
    SCOPED_TRACE(Narrow(language.first));
    std::map<std::wstring, const XmlElement *> presentations;
    const XmlElement *resources = language.second.Child(L"resources");
    ASSERT_NE(resources, nullptr);
    if (const XmlElement *table = resources->Child(L"presentationTable"))
        for (const XmlElement *presentation : table->Children(L"presentation"))
            presentations[presentation->AttributeOr(L"id", L"")] = presentation;
    std::set<std::wstring> used;
    for (const XmlElement *policy : Policies(TheTemplate().admx)) {
        std::wstring policyName = policy->AttributeOr(L"name", L"");
        SCOPED_TRACE(Narrow(policyName));
        std::map<std::wstring, const XmlElement *> elements;
        if (const XmlElement *list = policy->Child(L"elements"))
            for (const XmlElement &element : list->children)
                elements[element.AttributeOr(L"id", L"")] = &element;
        const std::wstring *reference = policy->Attribute(L"presentation");
        if (reference == nullptr) {
            EXPECT_TRUE(elements.empty()) << "elements without a presentation cannot be set";
            continue;
        }
        std::wstring name = ReferenceName(*reference, L"presentation");
        auto found = presentations.find(name);
        ASSERT_NE(found, presentations.end()) << "$(presentation." << Narrow(name) << ") is not in the ADML";
        used.insert(name);
        std::set<std::wstring> shown;
        for (const XmlElement &box : found->second->children) {
            if (box.name == L"text")
                continue;
            std::wstring refId = box.AttributeOr(L"refId", L"");
            auto element = elements.find(refId);
            if (element == elements.end()) {
                ADD_FAILURE() << "the " << Narrow(box.name) << " for '" << Narrow(refId) << "' names no element of the policy";
                continue;
            }
            EXPECT_TRUE(shown.insert(refId).second) << Narrow(refId) << " has two boxes";
            const WCHAR *kind = ElementOfBox(box.name);
            // A decimal box may also enter a number into a text element.
            EXPECT_TRUE(kind != nullptr && (element->second->name == kind
                                            || (box.name == L"decimalTextBox" && element->second->name == L"text")))
                << "a " << Narrow(box.name) << " for the " << Narrow(element->second->name) << " " << Narrow(refId);
            // What the box shows first is a value its element takes.
            const XmlElement &bound = *element->second;
            unsigned long long number = 0, minimum = 0, maximum = 0, length = 0;
            if (box.name == L"decimalTextBox" && bound.name == L"decimal") {
                ParseNumber(box.AttributeOr(L"defaultValue", L"1"), &number);
                ParseNumber(bound.AttributeOr(L"minValue", L"0"), &minimum);
                ParseNumber(bound.AttributeOr(L"maxValue", L"9999"), &maximum);
                EXPECT_TRUE(number >= minimum && number <= maximum) << "the box starts at " << number;
            } else if (box.name == L"dropdownList" && box.Attribute(L"defaultItem") != nullptr) {
                ParseNumber(box.AttributeOr(L"defaultItem", L""), &number);
                EXPECT_LT(number, bound.Children(L"item").size()) << "the list starts past its items";
            } else if (box.name == L"textBox" && box.Child(L"defaultValue") != nullptr) {
                ParseNumber(bound.AttributeOr(L"maxLength", L"1023"), &length);
                EXPECT_LE(box.Child(L"defaultValue")->text.size(), length);
            }
            if (box.name == L"textBox" || box.name == L"comboBox") {
                const XmlElement *label = box.Child(L"label");
                EXPECT_TRUE(label != nullptr && !label->text.empty()) << Narrow(refId) << "'s box has no label";
            } else {
                EXPECT_FALSE(box.text.empty()) << Narrow(refId) << "'s box has no label";
            }
        }
        for (const auto &element : elements)
            EXPECT_TRUE(shown.count(element.first)) << "the element " << Narrow(element.first) << " has no box";
    }
    for (const auto &presentation : presentations)
        EXPECT_TRUE(used.count(presentation.first)) << "the presentation " << Narrow(presentation.first) << " is named by no policy";
  }
}

// The words, not the facts: every number, path and file name of an English string is in the
// same string of each language (a translation that drops "259" or "%APPDATA%\\...\\Image"
// tells the administrator less), and each presentation has the English boxes in the same
// order, bound to the same elements, starting at the same values.
// Where a word ends: spaces, brackets, commas and the quotation marks of the languages.
const WCHAR wordEnds[] = L"(),;\"\u201c\u201d\u201e\u00ab\u00bb\u300c\u300d\u3001\u3002\uff08\uff09";

std::set<std::wstring> Facts(const std::wstring &text)
{
    std::set<std::wstring> facts;
    size_t i = 0;
    while (i < text.size()) {
        if (iswspace(text[i]) || wcschr(wordEnds, text[i]) != NULL) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !iswspace(text[end]) && wcschr(wordEnds, text[end]) == NULL)
            ++end;
        std::wstring word = text.substr(i, end - i);
        while (!word.empty() && (word.back() == L'.' || word.back() == L':'))
            word.pop_back();
        bool digits = !word.empty() && word.find_first_not_of(L"0123456789") == std::wstring::npos;
        bool path = word.find(L'\\') != std::wstring::npos || word.find(L".bmp") != std::wstring::npos
                    || word.find(L".png") != std::wstring::npos || word.compare(0, 2, L"0x") == 0;
        if (digits || path)
            facts.insert(word);
        i = end;
    }
    return facts;
}

TEST_F(PolicyTemplate, EveryLanguageKeepsTheEnglishIdsFactsBoxesAndValues)
{
    const XmlElement &english = TheTemplate().adml;
    std::vector<const XmlElement *> englishAll;
    CollectElements(english, &englishAll);
    for (const auto &language : TheTemplate().languages) {
        SCOPED_TRACE(Narrow(language.first));
        std::vector<const XmlElement *> all;
        CollectElements(language.second, &all);
        // The same elements in the same order, with the same attributes (ids, refIds, values).
        ASSERT_EQ(all.size(), englishAll.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const XmlElement &element = *all[i];
            const XmlElement &model = *englishAll[i];
            SCOPED_TRACE(Narrow(model.name) + " " + Narrow(model.AttributeOr(L"id", model.AttributeOr(L"refId", L"").c_str())));
            EXPECT_EQ(element.name, model.name);
            EXPECT_EQ(element.attributes, model.attributes);
            if (model.name == L"defaultValue") {
                // What the box starts with is a value, the same in every language ("Hello Baby!").
                EXPECT_EQ(element.text, model.text);
            } else if (!model.text.empty()) {
                EXPECT_FALSE(element.text.empty());
                for (const std::wstring &fact : Facts(model.text))
                    EXPECT_TRUE(Facts(element.text).count(fact)) << "\"" << Narrow(fact) << "\" is missing";
            }
        }
    }
}

}   // namespace
