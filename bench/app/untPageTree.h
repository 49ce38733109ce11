#pragma once
// Brisko's page tree: twelve groups, each test page on a tab of its group.

#include "fmuMain.h"

TPageTree BriskoPageTree();
