/*
 * Lists the registration wizard's pages in order, each as a title and a function that creates the
 * page, and gives PageClass of TfmSelectWorkType as the second member. Several titles repeat, so a
 * slot is told apart by the class its factory creates, not by its title. Position 29 has a title
 * and a null factory.
 */
#include "untWizardPages.h"

#include "fmuBeforeCloseFN.h"
#include "fmuCalculationStateReport.h"
#include "fmuCheckEthernet.h"
#include "fmuCheckRNDIS.h"
#include "fmuCheckStatus.h"
#include "fmuCloseFN.h"
#include "fmuConnectDevice.h"
#include "fmuEnterSerial.h"
#include "fmuEthernetParams.h"
#include "fmuFFD.h"
#include "fmuFinalMessage.h"
#include "fmuFiscalizationBefore.h"
#include "fmuFiscalizationInfo.h"
#include "fmuINN.h"
#include "fmuKKTParamsQ7.h"
#include "fmuOFDExchangeState.h"
#include "fmuOFDParams.h"
#include "fmuOpenRegParamsQ7.h"
#include "fmuRNDISParams.h"
#include "fmuRegParamsQ7.h"
#include "fmuSearchDevice.h"
#include "fmuSelectClientType.h"
#include "fmuSelectNetType.h"
#include "fmuSelectPortType.h"
#include "fmuSelectWorkType.h"
#include "fmuTCPParams.h"
#include "fmuUserParams.h"
#include "fmuWiFiParams.h"
#include "fmuWorkMode.h"

// The numbers at the ends of the entries count positions from 0. Inserting, removing or moving an
// entry changes the position of every entry after it, so slot 29 holds its place even though it
// creates nothing. The three check-status classes at 26, 30 and 31 are distinct, though all are
// titled "Проверка состояния".
TWizardPages FenmarPages() {
  // Positions 2 and 3 share a title but create TfmSelectWorkType and TfmSelectClientType.
  // Positions 21 and 23 share "Закрытие архива ФН" but create TfmBeforeCloseFN and TfmCloseFN.
  return {
      {
          {"Подключите устройство", CreateWizardPage<TfmConnectDevice>},                       // 0
          {"Поиск устройств", CreateWizardPage<TfmSearchDevice>},                               // 1
          {"Выберите тип работы", CreateWizardPage<TfmSelectWorkType>},                         // 2
          {"Выберите тип работы", CreateWizardPage<TfmSelectClientType>},                       // 3
          {"Введите заводской номер", CreateWizardPage<TfmEnterSerial>},                        // 4
          {"Настройки ОФД", CreateWizardPage<TfmOFDParams>},                                    // 5
          {"Настройки места установки ККТ", CreateWizardPage<TfmUserParams>},                   // 6
          {"Тип налогообложения и режим работы ККТ", CreateWizardPage<TfmWorkMode>},            // 7
          {"Введите ИНН и РНМ ККТ", CreateWizardPage<TfmINN>},                                  // 8
          {"Регистрация ККТ", CreateWizardPage<TfmFiscalizationBefore>},                        // 9
          {"Печать чека о фискализации", CreateWizardPage<TfmFiscalizationInfo>},               // 10
          {"Выберите тип подключения к ОФД", CreateWizardPage<TfmSelectNetType>},               // 11
          {"Параметры Ethernet", CreateWizardPage<TfmEthernetParams>},                          // 12
          {"Настройки подключения RNDIS", CreateWizardPage<TfmRNDISParams>},                    // 13
          {"Настройки подключения WiFi", CreateWizardPage<TfmWiFiParams>},                      // 14
          {"Проверка связи по RNDIS", CreateWizardPage<TfmCheckRNDIS>},                         // 15
          {"Проверка отправки данных в ОФД", CreateWizardPage<TfmOFDExchangeState>},            // 16
          {"Завершение", CreateWizardPage<TfmFinalMessage>},                                    // 17
          {"Выберите тип подключения к ККТ", CreateWizardPage<TfmSelectPortType>},              // 18
          {"Параметры подключения по TCP", CreateWizardPage<TfmTCPParams>},                     // 19
          {"Проверка связи по Ethernet", CreateWizardPage<TfmCheckEthernet>},                   // 20
          {"Закрытие архива ФН", CreateWizardPage<TfmBeforeCloseFN>},                           // 21
          {"Версия ФФД", CreateWizardPage<TfmFFD>},                                             // 22
          {"Закрытие архива ФН", CreateWizardPage<TfmCloseFN>},                                 // 23
          {"Сохранить параметры ФР (Q7)", CreateWizardPage<TfmKKTParamsQ7>},                    // 24
          {"Открыть файл с парметрами (Q7)", CreateWizardPage<TfmOpenRegParamsQ7>},             // 25
          {"Проверка состояния", CreateWizardPage<TFmCheckStatusBeforeCloseFN>},                // 26
          {"Параметры регистрации (Q7)", CreateWizardPage<TfmRegParamsQ7>},                     // 27
          {"Отчет о текущем состоянии расчетов", CreateWizardPage<TfmCalculationStateReport>},  // 28
          // 29: a second page of the same class was never reached (the first one of a class is
          // always shown), so the slot creates nothing.
          {"Проверка состояния", nullptr},                                                      // 29
          {"Проверка состояния", CreateWizardPage<TFmCheckStatusBeforeRegistration>},           // 30
          {"Проверка состояния", CreateWizardPage<TFmCheckStatusBeforeReRegistration>},         // 31
      },
      PageClass<TfmSelectWorkType>(),
  };
}
