#include "host/process_state.h"

HostState host;
