/*
 * Lists the ports Qt finds, passing each one's name and description to LinuxPortDevice, with its
 * vendor and product identifiers only when Qt reports them.
 */
#include "SerialPortInfoEnumerator.h"

#include <QSerialPortInfo>

std::vector<TSerialPortDevice> TSerialPortInfoEnumerator::Devices() {
  std::vector<TSerialPortDevice> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    std::optional<uint16_t> vid, pid;
    if (info.hasVendorIdentifier()) vid = info.vendorIdentifier();
    if (info.hasProductIdentifier()) pid = info.productIdentifier();
    out.push_back(LinuxPortDevice(info.portName().toStdString(), info.description().toStdString(), vid, pid));
  }
  return out;
}
