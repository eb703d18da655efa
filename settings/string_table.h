// The module's texts and dialog templates in the user's language, read into fixed buffers.
#pragma once
#include <windows.h>

#include <stddef.h>

// The language every text and dialog falls back to: the one the resources are written in.
const LANGID FallbackResourceLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Of the languages a module carries (`available`), the one to show a user whose UI languages
// are `preferred`, best first: for the first preferred language that has one, the module's
// language of exactly that id, else one of the same primary language (fr-CA reads fr-FR,
// pt-PT pt-BR); English when none has.
LANGID ChooseResourceLanguage(const LANGID *preferred, size_t preferredCount, const LANGID *available,
                              size_t availableCount);

// The language of `instance`'s texts and dialogs for this thread's UI languages (as the
// resource loader lists them), chosen once; SetResourceLanguage's when one is set.
LANGID ResourceLanguage(HINSTANCE instance);
// Shows `language`'s texts and dialogs from now on, where the module has them (tests and the
// screenshots); 0 goes back to the thread's UI languages.
void SetResourceLanguage(LANGID language);

// The text of string `id` of `instance` in `text` (`chars` characters long), UTF-16 as the
// table holds it, so that a translated table loses nothing; cut to fit, empty when there is
// none.
void LoadResourceTextW(HINSTANCE instance, UINT id, WCHAR *text, int chars);
// The same in a given language (English where that language has no such string).
void LoadResourceTextInLanguage(HINSTANCE instance, UINT id, LANGID language, WCHAR *text, int chars);

// Dialog template `id` of `instance` in ResourceLanguage (English where that language has
// none), for DialogBoxIndirectParam and CreateDialogIndirectParam; NULL when there is none.
LPCDLGTEMPLATEW LoadDialogTemplate(HINSTANCE instance, UINT id);
// The same in a given language.
LPCDLGTEMPLATEW LoadDialogTemplateInLanguage(HINSTANCE instance, UINT id, LANGID language);
