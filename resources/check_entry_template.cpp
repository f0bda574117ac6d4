#include "resources/resources.h"

void RegisterCheckEntryTemplate() {}
