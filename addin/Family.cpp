/*
 * Picks at compile time the single family record that matches QX_ADDIN_FAMILY and hands it out
 * through AddinFamily; any other setting stops the build.
 */
#include "Family.h"

#ifndef QX_ADDIN_FAMILY
#error "QX_ADDIN_FAMILY must be 4 or 3"
#endif
#ifndef QX_ADDIN_DOWNLOAD_URL
#define QX_ADDIN_DOWNLOAD_URL "https://download.invalid/zentor/"
#endif

namespace {
#if QX_ADDIN_FAMILY == 4
// Fields follow TAddinFamily: the class name, then the revision, description, driver-description
// and check format versions.
constinit const TAddinFamily kFamily = {u"QXZentor1C4",       41, 40, 34, 30, "Quorim с передачей данных в ОФД (4.2)",
                                        QX_ADDIN_DOWNLOAD_URL};
#elif QX_ADDIN_FAMILY == 3
constinit const TAddinFamily kFamily = {u"QXZentor1C3",       30, 30, 32, 30, "Quorim с передачей данных в ОФД (3.2)",
                                        QX_ADDIN_DOWNLOAD_URL};
#else
#error "QX_ADDIN_FAMILY must be 4 or 3"
#endif
}  // namespace

const TAddinFamily& AddinFamily() { return kFamily; }
