/*
 * Reads the device's and the fiscal memory's flags from the driver into labelled rows, formats the
 * device metrics as captioned lines, and writes fractional numbers with the number locale. The
 * driver properties are read while the lists are built, so they show what the driver holds at that
 * moment.
 */
#include "untStatusMemo.h"

#include "AmountText.h"
#include "LangUtils.h"
#include "untDriver.h"

std::vector<TFlagRow> DeviceFlagRows(TDriver& d, bool HasFN) {
  // The row order is the display order. The two electronic-journal rows are pushed at their own
  // places in the sequence only when HasFN is false, which gives 16 rows without an FN and 14 with
  // one.
  std::vector<TFlagRow> rows{
      {"Увеличенная точность количества", d.QuantityPointPosition()},
      {"Бумага на выходе из накопителя", d.PresenterOut()},
      {"Бумага на входе в накопитель", d.PresenterIn()},
  };
  if (!HasFN) rows.push_back({"ЭКЛЗ почти заполнена", d.IsEKLZOverflow()});
  rows.insert(rows.end(), {
                              {"Денежный ящик открыт", d.IsDrawerOpen()},
                              {"Крышка корпуса поднята", d.LidPositionSensor()},
                              {"Рычаг термоголовки чека опущен", d.ReceiptRibbonLever()},
                              {"Рычаг термоголовки журнала опущен", d.JournalRibbonLever()},
                              {"Оптический датчик чека", d.ReceiptRibbonOpticalSensor()},
                              {"Оптический датчик журнала", d.JournalRibbonOpticalSensor()},
                          });
  if (!HasFN) rows.push_back({"ЭКЛЗ есть", d.EKLZIsPresent()});
  rows.insert(rows.end(), {
                              {"2 знака после запятой в цене", d.PointPosition()},
                              {"Нижний датчик ПД", d.SlipDocumentIsPresent()},
                              {"Верхний датчик ПД", d.SlipDocumentIsMoving()},
                              {"Рулон чековой ленты", d.ReceiptRibbonIsPresent()},
                              {"Рулон контрольной ленты", d.JournalRibbonIsPresent()},
                          });
  return rows;
}

std::vector<TFlagRow> FMFlagRows(TDriver& d) {
  return {
      {"24 часа в ФП кончились", d.IsFM24HoursOver()},
      {"Смена в ФП открыта", d.IsFMSessionOpen()},
      {"Последняя запись в ФП повреждена", d.IsLastFMRecordCorrupted()},
      {"Батарея ФП заряжена более 80 %", !d.IsBatteryLow()},
      {"Переполнение ФП", d.FMOverflow()},
      {"ФП2 есть", d.FM2IsPresent()},
      {"ФП1 есть", d.FM1IsPresent()},
  };
}

QStringList DeviceMetricsLines(TDriver& d, bool WithCodePageText) {
  QString codePage = QString::number(d.UCodePage());
  // The number alone, or the number, a comma and the driver's text for the code page.
  if (WithCodePageText) codePage += ", " + QString::fromStdString(d.UCodePageText());
  // The captions are padded inside the resource texts themselves, so that their colons line up in
  // the monospaced memo.
  return {
      GetRes(" Кодовая страница    : ") + codePage,
      GetRes(" Описание устройства : ") + QString::fromStdString(d.UDescription()),
      GetRes(" Версия протокола    : ") + QString::number(d.UMajorProtocolVersion()),
      GetRes(" Подверсия протокола : ") + QString::number(d.UMinorProtocolVersion()),
      GetRes(" Тип устройства      : ") + QString::number(d.UMajorType()),
      GetRes(" Подтип устройства   : ") + QString::number(d.UMinorType()),
      GetRes(" Модель устройства   : ") + QString::number(d.UModel()),
  };
}

namespace StatusText {

// Uses 'g' with 15 significant digits, which drops trailing zeros: 2.5 reads as 2.5, not 2.500000.
QString FloatToStr(double Value) { return NumberLocale().toString(Value, 'g', 15); }

// Uses 'f', which always gives Decimals places: 2.5 with 3 decimals reads as 2.500.
QString FloatToStrF(double Value, int Decimals) { return NumberLocale().toString(Value, 'f', Decimals); }

}  // namespace StatusText
