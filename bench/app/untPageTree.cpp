/*
 * Builds Brisko's page tree as a plain value: twelve named groups, each with a flag and an ordered
 * list of tab captions, each caption paired with the address of CreatePage instantiated for that
 * page's form class. The includes are here so every form class named in the tree is a known type;
 * adding a page means including its header and adding one entry to its group. Only the last group,
 * Tollex, carries false in its flag; every other group carries true.
 */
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
#include "fmuFNArchive.h"
#include "fmuFNData.h"
#include "fmuFNKTN.h"
#include "fmuFNKTN2.h"
#include "fmuFNOFD.h"
#include "fmuRNM.h"
#include "fmuFNAgent.h"
#include "fmuFNCheckAttributes.h"
#include "fmuFNOperation.h"
#include "fmuFNOperation2.h"
#include "fmuFNTag.h"
#include "fmuPrintCheckAttributeParams.h"

#include "fmuReadDump.h"
#include "fmuSDCard.h"
#include "fmuTaxOfficer.h"
#include "fmuTaxOfficer2.h"
#include "fmuDB.h"
#include "fmuDBSession.h"

#include "fmuPrintAttribute.h"
#include "fmuPrintBuffer.h"
#include "fmuPrintHeader.h"
#include "fmu2DBarcode.h"
#include "fmuPDF417.h"
#include "fmuPrintBarcode.h"
#include "fmuPrintBarcodePrinter.h"
#include "fmuPrintImage.h"
#include "fmuPrintImage2.h"
#include "fmuPrintLine.h"
#include "fmuWares.h"
#include "fmuCashDrawer.h"
#include "fmuCashCore.h"
#include "fmuPresenter.h"
#include "fmuPrintServer.h"
#include "fmuCashControl.h"
#include "fmuTest.h"
#include "fmuTollex.h"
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
  // Taking the address of CreatePage<T> only names a factory for each page, so building this value
  // constructs no form. Groups and their entries come out in exactly the order written. The
  // captions are kept as the literals written here.
  return {
      {"Состояние", true, {
          {"Запросы", &CreatePage<TfmDeviceStatus>},
          {"Полное состояние", &CreatePage<TfmFullStatus>},
      }},
      {"ФН сервис", true, {
          {"Состояние ФН", &CreatePage<TfmFN>},
          {"Фискализация ФН", &CreatePage<TfmFNFiscalization>},
          {"Данные", &CreatePage<TfmFNData>},
          {"ОФД", &CreatePage<TfmFNOFD>},
          {"Архив ФН", &CreatePage<TfmFNArchive>},
          {"РНМ", &CreatePage<TfmRNM>},
      }},
      {"ФН чеки (ФФД 1.05-1.2)", true, {
          {"Операции ФН", &CreatePage<TfmFNOperation>},
          {"Атрибуты чека", &CreatePage<TfmFNCheckAttributes>},
          {"Теги ОФД", &CreatePage<TfmFNTag>},
          {"Чек коррекции (ФФД 1.05)", &CreatePage<TfmFNOperation2>},
          {"КТ", &CreatePage<TfmFNKTN>},
          {"КТ 2", &CreatePage<TfmFNKTN2>},
          {"Агент", &CreatePage<TfmFNAgent>},
      }},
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
          {"Изображение", &CreatePage<TfmPrintImage>},
          {"Изображение из файла", &CreatePage<TfmPrintImage2>},
          {"Штрихкод", &CreatePage<TfmPrintBarcode>},
          {"Штрихкод 2", &CreatePage<TfmPrintBarcodePrinter>},
          {"Линия", &CreatePage<TfmPrintLine>},
          {"2D штрихкод", &CreatePage<Tfm2DBarcode>},
          {"PDF417", &CreatePage<TfmPDF417>},
      }},
      {"Параметры устройства", true, {
          {"Таблицы", &CreatePage<TfmTable>},
          {"Регистры", &CreatePage<TfmTotalizers>},
          {"Денежные регистры", &CreatePage<TfmCashTotalizer>},
          {"Операционные регистры", &CreatePage<TfmWorkTotalizer>},
          {"Шрифты", &CreatePage<TfmFont>},
          {"Товары", &CreatePage<TfmWares>},
          {"Загрузчик", &CreatePage<TfmLoader>},
          {"Необнуляемые суммы", &CreatePage<TfmNonClearableSumm>},
          {"Печать реквизитов", &CreatePage<TfmPrintCheckAttributeParams>},
          {"Минимизация ЭФ", &CreatePage<TfmMinimizeEF>},
      }},
      {"Сервис", true, {
          {"Прошивка", &CreatePage<TfmFirmwareUpdate>},
          {"Дата и время", &CreatePage<TfmDateTime>},
          {"Программирование", &CreatePage<TfmWriteSerial>},
          {"Обнуление", &CreatePage<TfmResetSettings>},
          {"Дамп", &CreatePage<TfmReadDump>},
          {"Денежный ящик", &CreatePage<TfmCashDrawer>},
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
          {"Сервер печати", &CreatePage<TfmPrintServer>},
          {"CashControl", &CreatePage<TfmCashControl>},
          {"Презентер", &CreatePage<TfmPresenter>},
          {"Принтер IBM", &CreatePage<TfmIBMPrinter>},
          {"Команда", &CreatePage<TfmCommand>},
          {"CashCore", &CreatePage<TfmCashCore>},
          {"Тест", &CreatePage<TfmTest>},
          {"Связь", &CreatePage<TfmConnection>},
      }},
      {"Tollex", false, {
          {"Tollex", &CreatePage<TfmTollex>},
      }},
  };
}
