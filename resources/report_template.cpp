#include "resources/resources.h"

void RegisterReportTemplate() {}
