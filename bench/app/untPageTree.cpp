#include "untPageTree.h"

#include "fmuConnection.h"
#include "fmuConnectionTest.h"
#include "fmuFindDevice.h"
#include "fmuLogicDevice.h"

#include "fmuFirmwareUpdate.h"
#include "fmuFont.h"
#include "fmuLoader.h"
#include "fmuReboot.h"

#include "fmuAuthKey.h"
#include "fmuCommand.h"
#include "fmuDateTime.h"
#include "fmuResetSettings.h"
#include "fmuTable.h"
#include "fmuWriteSerial.h"

#include "fmuDeviceStatus.h"
#include "fmuFullStatus.h"

#include "fmuReceipt.h"
#include "fmuTestReceipt.h"
#include "fmuTestMultiReceipt.h"

#include "fmuFN.h"
#include "fmuFNFiscalization.h"
#include "fmuRNM.h"

#include "fmuReadDump.h"
#include "fmuSDCard.h"
#include "fmuTaxOfficer.h"
#include "fmuTaxOfficer2.h"
#include "fmuDB.h"
#include "fmuDBSession.h"

#include "fmuPrintAttribute.h"
#include "fmuPrintBuffer.h"
#include "fmuPrintHeader.h"
#include "fmuPrintLine.h"
#include "fmuPrintOperations.h"
#include "fmuTestEncoding.h"
#include "fmuPrintTest.h"
#include "fmuPrintText.h"

#include "fmuCashTotalizer.h"
#include "fmuNonClearableSumm.h"
#include "fmuReports.h"
#include "fmuTotalizers.h"
#include "fmuWorkTotalizer.h"
#include "fmuExtendedService.h"
#include "fmuIBMPrinter.h"
#include "fmuMinimizeEF.h"

// Each page library adds its pages here, in the order of the tabs.
TPageTree BriskoPageTree() {
  return {
      {"Состояние", true, {
          {"Запросы", &CreatePage<TfmDeviceStatus>},
          {"Полное состояние", &CreatePage<TfmFullStatus>},
      }},
      {"ФН сервис", true, {
          {"Состояние ФН", &CreatePage<TfmFN>},
          {"Фискализация ФН", &CreatePage<TfmFNFiscalization>},
          {"РНМ", &CreatePage<TfmRNM>},
      }},
      {"ФН чеки (ФФД 1.05-1.2)", true, {}},
      {"Чеки (ФФД 1.0)", true, {
          {"Регистрация (устаревш.)", &CreatePage<TfmReceipt>},
          {"Тестовый чек", &CreatePage<TfmTestReceipt>},
          {"Тестовые чеки", &CreatePage<TfmTestMultiReceipt>},
      }},
      {"Отчеты", true, {
          {"Отчеты", &CreatePage<TfmReports>},
      }},
      {"Печать текста", true, {
          {"Текст", &CreatePage<TfmPrintText>},
          {"Клише", &CreatePage<TfmPrintHeader>},
          {"Реквизиты", &CreatePage<TfmPrintAttribute>},
          {"Буфер", &CreatePage<TfmPrintBuffer>},
          {"Операции", &CreatePage<TfmPrintOperations>},
          {"Тесты", &CreatePage<TfmPrintTest>},
          {"Кодировки", &CreatePage<TfmTestEncoding>},
      }},
      {"Печать графики", true, {
          {"Линия", &CreatePage<TfmPrintLine>},
      }},
      {"Параметры устройства", true, {
          {"Таблицы", &CreatePage<TfmTable>},
          {"Регистры", &CreatePage<TfmTotalizers>},
          {"Денежные регистры", &CreatePage<TfmCashTotalizer>},
          {"Операционные регистры", &CreatePage<TfmWorkTotalizer>},
          {"Шрифты", &CreatePage<TfmFont>},
          {"Загрузчик", &CreatePage<TfmLoader>},
          {"Необнуляемые суммы", &CreatePage<TfmNonClearableSumm>},
          {"Минимизация ЭФ", &CreatePage<TfmMinimizeEF>},
      }},
      {"Сервис", true, {
          {"Прошивка", &CreatePage<TfmFirmwareUpdate>},
          {"Дата и время", &CreatePage<TfmDateTime>},
          {"Программирование", &CreatePage<TfmWriteSerial>},
          {"Обнуление", &CreatePage<TfmResetSettings>},
          {"Дамп", &CreatePage<TfmReadDump>},
          {"SD-карта", &CreatePage<TfmSDCard>},
          {"НИ", &CreatePage<TfmTaxOfficer>},
          {"НИ 2", &CreatePage<TfmTaxOfficer2>},
          {"Авторизация", &CreatePage<TfmAuthKey>},
          {"Перезагрузка", &CreatePage<TfmReboot>},
      }},
      {"БД чеков", true, {
          {"БД чеков", &CreatePage<TfmDB>},
          {"Контрольная лента", &CreatePage<TfmDBSession>},
      }},
      {"Прочее", true, {
          {"Расширенное", &CreatePage<TfmExtendedService>},
          {"Проверка связи", &CreatePage<TfmConnectionTest>},
          {"ЛУ", &CreatePage<TfmLogicDevice>},
          {"Поиск устройства", &CreatePage<TfmFindDevice>},
          {"Принтер IBM", &CreatePage<TfmIBMPrinter>},
          {"Команда", &CreatePage<TfmCommand>},
          {"Связь", &CreatePage<TfmConnection>},
      }},
      {"Tollex", false, {}},
  };
}
