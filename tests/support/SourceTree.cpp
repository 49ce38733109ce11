/*
 * Gives the source tree path that the build defines as QX_SOURCE_TREE.
 */
#include "SourceTree.h"

const char* SourceTree() { return QX_SOURCE_TREE; }
