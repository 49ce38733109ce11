#pragma once
// Whether the register can take what a job asks of it, read before anything is written: a
// registration that would fail at its end would leave the tables it wrote behind, a report
// or an archive closing the FN cannot make would fail after the cashier is written.

#include <string>

// Empty when an FN in LifeState can take the registration a job asks for (a first one or
// one with a new FN: an FN set up and never registered; a re-registration without a new FN:
// an FN in fiscal mode); otherwise why not, and the way on.
std::string FNRegistrationRefusal(bool FirstTime, bool NewFN, int LifeState);
// Empty while the FN has re-registration reports left (FreeRegistration); otherwise why a
// re-registration without a new FN cannot be made, and the way on.
std::string FreeRegistrationRefusal(int FreeRegistration);
// Empty when an FN in LifeState is in fiscal mode, as the settlement report (ArchiveClosing
// False) and the archive closing (True) want it; otherwise why not, and the way on.
std::string FNFiscalJobRefusal(bool ArchiveClosing, int LifeState);
// Empty when the register's ECRMode is that of a closed shift; otherwise why no
// registration can be made, and the way on.
std::string ShiftRefusal(int ECRMode);

// The checks above, against the wizard's driver object: each raises its refusal when there
// is one. They write nothing; the caller closes the link.
// The FN's state, and for a re-registration without a new FN its reports left.
void CheckFNForRegistration(bool FirstTime, bool NewFN);
void CheckFNForFiscalJob(bool ArchiveClosing);
void CheckShiftClosed();
