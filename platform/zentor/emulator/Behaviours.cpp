/*
 * Fills the world's method table from every behaviour file. addBehaviours lets a file hand over a
 * table of plain functions instead of adding them one by one.
 */
#include "Behaviours.h"

#include "Emulator.h"

namespace zentor {

// Runs once, from the World constructor. Each World::addBehaviour refuses a method that already
// has a behaviour, so two files claiming one method throw std::logic_error here.
void registerBehaviours(World& w) {
  registerConnectionBehaviours(w);
  registerDescriptions(w);
  registerTableBehaviours(w);
  registerModelParamBehaviours(w);
  registerFontMetricsBehaviours(w);
  registerPrintingBehaviours(w);
  registerTagBehaviours(w);
  registerRawCommandBehaviours(w);
  registerFirmwareBehaviours(w);
  registerFontBehaviours(w);
  registerExchangeBehaviours(w);
  registerFindDeviceBehaviours(w);
  registerLogicalDeviceBehaviours(w);
  registerTableFileBehaviours(w);
  registerServiceBehaviours(w);
  registerTextPrintingBehaviours(w);
  registerStatusBehaviours(w);
  registerFiscalStorageBehaviours(w);
  registerWizardBehaviours(w);
  registerReceiptBehaviours(w);
  registerReceiptDBBehaviours(w);
  registerDumpBehaviours(w);
  registerSDCardBehaviours(w);
  registerTaxOfficerBehaviours(w);
  registerReportBehaviours(w);
  registerRegisterBehaviours(w);
  registerIBMBehaviours(w);
  registerExtendedServiceBehaviours(w);
  registerFNReceiptBehaviours(w);
  registerFNDocumentBehaviours(w);
  registerGraphicsBehaviours(w);
  registerPeripheralBehaviours(w);
  registerNetworkBehaviours(w);
  registerTollexBehaviours(w);
}

void addBehaviours(World& w, std::span<const NamedBehaviour> table) {
  // An unknown or duplicate method throws partway through, and the entries before it stay added.
  for (const NamedBehaviour& b : table) w.addBehaviour(b.method, b.behaviour);
}

}  // namespace zentor
