#pragma once
// The customer's (Q7) text files: "name: value" lines, written in Windows-1251 and read in
// whatever encoding their byte-order mark announces; without one, UTF-8 when the bytes are
// well-formed UTF-8 beyond ASCII, else Windows-1251. One reader
// (the registration parameters), three writers (register parameters, archive closing,
// registration) and the file names offered for them. Texts are UTF-8 inside the program.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ZentorTypes.h"
#include "untRegParams.h"

// The tax service's public web address and the customer's receipt sender address: the
// defaults the customer pages show and the registration file carries.
extern const char* const kTaxServiceURL;
extern const char* const kQ7SenderEmail;

// Document types of the customer files.
enum TQ7DocType { q7Registration = 1, q7Reregistration = 2, q7CloseFN = 3, q7KKTParams = 4 };

struct TQ7KKTParamsRec {
  std::string FactoryCode;
  std::string KKTSerial;
  std::string KKTModel;
  std::string FNSerial;
  std::string FNModel;
  std::string KKTModelNumber;
  std::string AutomatNumber;
};

struct TQ7CloseFNRec {
  std::string UserName;
  std::string Address;
  std::string PayPlace;
  std::string INN;
  std::string RNM;
  std::string KKTSerial;
  std::int32_t FFD = 0;
  std::int32_t SessionNumber = 0;
  std::string Cashier;
  std::string CashierINN;
  std::string FNSerial;
  zentor::TDateTime DateTime;
  std::int32_t DocNumber = 0;
  std::string FiscalSign;
};

using TFileLines = std::vector<std::string>;

// Bytes of a text file as UTF-8 lines, read as DecodeTextFile reads them (its byte-order
// mark, else UTF-8 or Windows-1251). Lines end at CR LF, LF or CR.
TFileLines DecodeCustomerText(std::string_view bytes);
// Lines joined with CR LF (one after the last) in Windows-1251; characters the code page
// lacks become "?".
std::string EncodeCustomerText(const TFileLines& lines);

// The value of the line that begins with Name and a colon (letter case ignored), without
// blanks and tabs at either end. Missing: "Не найден атрибут файла: " + Name; on two lines:
// "Атрибут файла указан более одного раза: " + Name.
std::string GetFileValue(const TFileLines& lines, std::string_view name);
bool GetFileFlag(const TFileLines& lines, std::string_view name);
int GetFileInt(const TFileLines& lines, std::string_view name);

// Fills P from the lines of a registration parameter file; fields read before an error stay.
void ParseRegFile(const TFileLines& lines, TRegParams& P);

// What the values of a registration parameter file are checked against: the job, and what
// the register holds and takes.
struct TRegFileCheck {
  bool FirstTime = true;
  bool NewFN = false;
  bool OFDEnabled = false;
  std::string KKTSerial;                 // the register's factory number
  std::string RegisterINN, RegisterRNM;  // its registration (a re-registration without a new FN)
  // Characters the register's field takes (row 1 of a logical table).
  std::function<int(int Table, int Field)> FieldSize;
};
// The checks a value typed by hand gets, with the same messages, before anything is written:
// raises for the first value of the file the registration could not take, then answers
// whether the registration number belongs to the INN and the factory number (when not, the
// caller asks, as the INN page does).
bool CheckRegFileValues(const TRegParams& P, const TRegFileCheck& C);
// The extended work mode of a customer registration: bits 0 to 3 are the file's excise,
// games, lottery and printer-in-automat flags of P; bits 4 to 7, which the file does not
// carry, as the register holds them in RegisterWorkModeEx.
std::uint8_t CustomerWorkModeEx(const TRegParams& P, int RegisterWorkModeEx);
TFileLines RegFileLines(const TRegParams& P);
TFileLines KKTParamsFileLines(const TQ7KKTParamsRec& R);
TFileLines CloseFNFileLines(const TQ7CloseFNRec& R);

// The same on files; a file that cannot be read or written raises with its name.
void ReadRegFile(const std::string& path, TRegParams& P);
void WriteRegFile(const std::string& path, const TRegParams& P);
void WriteKKTParamsFile(const std::string& path, const TQ7KKTParamsRec& R);
void WriteCloseFNFile(const std::string& path, const TQ7CloseFNRec& R);

// "<yyyymmdd>_<type>_<factory code>_<factory number>.txt"; the two texts lose path
// separators and characters a file name cannot hold.
std::string CustomerFileName(int DocType, std::string_view FactoryNumber, zentor::TDateTime Date,
                             std::string_view FactoryCode);
std::string FNModelText(int Index);
// The third field of a scanned entry ("a;b;serial;..."), else the text unchanged.
std::string ExtractSerial(std::string_view text);
// Empty or only zeros.
bool IsEmptySerial(std::string_view text);
