#pragma once
// Registration of the emulated register's behaviours. Each behaviour file has one
// register function; registerBehaviours calls them all once, when the world is made.

namespace zentor {
class World;

void registerBehaviours(World& w);

void registerConnectionBehaviours(World& w);
void registerFirmwareBehaviours(World& w);
void registerFontBehaviours(World& w);
void registerExchangeBehaviours(World& w);
void registerFindDeviceBehaviours(World& w);
void registerLogicalDeviceBehaviours(World& w);
}  // namespace zentor
