#include "resources/resources.h"

void RegisterSearchTemplate() {}
