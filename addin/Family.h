#pragma once
// What differs between the 4.x and 3.x builds of the add-in. Family.cpp is compiled once
// per build with QX_ADDIN_FAMILY set to 4 or 3; everything else is shared.

struct TAddinFamily {
  const char16_t* ClassName;     // registered class name
  int RevisionFormatVersion;     // vn_FormatVersion written by GetInterfaceRevision
  int DescriptionFormatVersion;  // ... by the component's GetDescription
  int DriverDescriptionVersion;  // ... by the facade's GetDescription
  int CheckFormatVersion;        // ... by ProcessCheck
  const char* DescriptionName;   // "Name" and "Description" of the driver description (UTF-8)
  const char* DownloadURL;       // where the driver can be obtained
};

const TAddinFamily& AddinFamily();
