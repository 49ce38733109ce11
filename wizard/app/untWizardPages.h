#pragma once
// Fenmar's page table: the 32 pages in the wizard's order, with their titles, and the job page
// as the one the first page leads to.

#include "fmuMain.h"

TWizardPages FenmarPages();
