#include "resources/resources.h"

void RegisterIcon() {}
