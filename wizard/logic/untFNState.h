#pragma once
// Whether the FN can take the registration a job asks for, read before anything is written:
// a registration that would fail at its end would leave the tables it wrote behind.

#include <string>

// Empty when an FN in LifeState can take the registration a job asks for (a first one or
// one with a new FN: an FN set up and never registered; a re-registration without a new FN:
// an FN in fiscal mode); otherwise why not, and the way on.
std::string FNRegistrationRefusal(bool FirstTime, bool NewFN, int LifeState);

// Reads the FN's state from the wizard's driver object and raises FNRegistrationRefusal
// when there is one. Writes nothing; the caller closes the link.
void CheckFNForRegistration(bool FirstTime, bool NewFN);
