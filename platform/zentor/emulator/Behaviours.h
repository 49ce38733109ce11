#pragma once
// Registration of the emulated register's behaviours. Each behaviour file has one
// register function; registerBehaviours calls them all once, when the world is made.

#include <span>

namespace zentor {
class World;
class CallContext;

void registerBehaviours(World& w);

// A method and the plain function that is its behaviour: a file with many keeps them as a
// table and adds them in one go.
struct NamedBehaviour {
  const char* method;
  int (*behaviour)(CallContext&);
};
void addBehaviours(World& w, std::span<const NamedBehaviour> table);

void registerConnectionBehaviours(World& w);
void registerDescriptions(World& w);
void registerTableBehaviours(World& w);
void registerModelParamBehaviours(World& w);
void registerFontMetricsBehaviours(World& w);
void registerPrintingBehaviours(World& w);
void registerTagBehaviours(World& w);
void registerRawCommandBehaviours(World& w);
void registerFirmwareBehaviours(World& w);
void registerFontBehaviours(World& w);
void registerExchangeBehaviours(World& w);
void registerFindDeviceBehaviours(World& w);
void registerLogicalDeviceBehaviours(World& w);
void registerTableFileBehaviours(World& w);
void registerServiceBehaviours(World& w);
void registerTextPrintingBehaviours(World& w);
void registerStatusBehaviours(World& w);
void registerFiscalStorageBehaviours(World& w);
void registerWizardBehaviours(World& w);
void registerReceiptBehaviours(World& w);
void registerReceiptDBBehaviours(World& w);
void registerDumpBehaviours(World& w);
void registerSDCardBehaviours(World& w);
void registerTaxOfficerBehaviours(World& w);
void registerReportBehaviours(World& w);
void registerRegisterBehaviours(World& w);
void registerIBMBehaviours(World& w);
void registerExtendedServiceBehaviours(World& w);
void registerNetworkBehaviours(World& w);
void registerPeripheralBehaviours(World& w);
void registerGraphicsBehaviours(World& w);
void registerFNDocumentBehaviours(World& w);
void registerFNReceiptBehaviours(World& w);
void registerTollexBehaviours(World& w);
}  // namespace zentor
