#pragma once
// TController: the wizard's one flow controller, created on first use and kept for the
// whole run. Pages name the following page in NextPageClass and keep what the user
// chose here; the navigation calls go to the main window.

#include <QString>

#include "untPages.h"
#include "untRegParams.h"

class TController {
 public:
  TParamPageClass PrevPageClass;
  TParamPageClass NextPageClass;
  TParamPage* CurrentPage = nullptr;
  bool IsOFDSettingMode = false;
  std::string SerialNumber;
  std::string IP;
  bool DHCP = false;
  int TCPPort = 0;
  std::string KKTName;
  std::string KKTSN;
  bool Yur = false;
  bool IsRNDIS = false;
  int NetType = 0;
  bool IsComConnection = false;
  TRegParams RegParams;
  bool Q7Mode = false;
  // The registration of the current job has run; cleared with the job's data.
  bool RegistrationDone = false;

  // As "Далее >", "< Назад" and the home button of the main window.
  void Next();
  void Prev();
  void Home();
  void EnableNext(bool Value);
  void EnablePrev(bool Value);
  void EnableHome(bool Value);
  void EnableSettings(bool Value);
  TParamPage* FindPageByClass(const TParamPageClass& Class);
  template <class T>
  T* FindPageByClass() {
    return static_cast<T*>(FindPageByClass(PageClass<T>()));
  }
  // A new job: the registration data's job inputs cleared and every page as created.
  void ClearRegParams();
};

TController& Controller();
