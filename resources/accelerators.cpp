#include "resources/resources.h"

void RegisterAcceleratorTable() {}
