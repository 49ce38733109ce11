#pragma once
// The source tree this build was configured from: tests never write into it, and their
// dialogs are never answered with a path in it (fixtures are offered as copies).
// Defined in a unit of its own, so the clone's path is in no other unit's cache key.

const char* SourceTree();
