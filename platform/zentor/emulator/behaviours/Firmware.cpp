// Firmware update, loader version and reboot. The status and FN version answers that
// the firmware page checks before an update are the status behaviours (Status.cpp).
#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Files.h"
#include "Firmware.h"

namespace zentor {

namespace {

constexpr int64_t kDfuMs = 3000;     // an update over USB
constexpr int64_t kXmodemMs = 12000; // RS-232 is slower

int64_t durationMs(int method) { return method == 1 ? kXmodemMs : kDfuMs; }

// Moves a running job on by the world's clock.
void advance(World& w, FirmwareJob& job) {
  if (job.status == FirmwareJob::Running && w.nowMs() - job.startMs >= durationMs(job.method))
    job.status = FirmwareJob::Done;
}

std::string statusMessage(World& w, const FirmwareJob& job) {
  switch (job.status) {
    case FirmwareJob::Idle: return "Обновление прошивки не запускалось";
    case FirmwareJob::Running: {
      const int64_t done = (w.nowMs() - job.startMs) * 100 / durationMs(job.method);
      char buf[64];
      std::snprintf(buf, sizeof buf, "Идет обновление прошивки: %d%%", static_cast<int>(done));
      return buf;
    }
    case FirmwareJob::Done: return "Прошивка обновлена";
    case FirmwareJob::Cancelled: return "Обновление прошивки прервано";
    case FirmwareJob::Failed: return "Ошибка обновления прошивки: файл не найден или пуст";
  }
  return {};
}

// The job of the device the object is linked to, without opening a link.
FirmwareJob* linkedJob(CallContext& c) {
  auto d = c.state.connected.lock();
  return d ? &d->state<FirmwareJob>() : nullptr;
}

void publish(CallContext& c) {
  FirmwareJob idle;
  FirmwareJob* job = linkedJob(c);
  if (!job) job = &idle;
  advance(c.world, *job);
  c.setInt("UpdateFirmwareStatus", job->status);
  c.setStr("UpdateFirmwareStatusMessage", statusMessage(c.world, *job));
}

}  // namespace

void registerFirmwareBehaviours(World& w) {
  w.addDescription(kFileError, "Ошибка открытия файла");
  w.addDescription(kUpdateRunning, "Обновление прошивки уже выполняется");

  // The update itself runs inside the driver: cancelling and polling need no device.
  w.markLocal("CancelFirmwareUpdate");

  w.addBehaviour("UpdateFirmware", [](CallContext& c) -> int {
    auto& job = c.device()->state<FirmwareJob>();
    advance(c.world, job);
    if (job.status == FirmwareJob::Running) return kUpdateRunning;
    job.method = c.getInt("UpdateFirmwareMethod");
    job.file = c.getStr("FileName");
    job.startMs = c.world.nowMs();
    std::string image;
    if (!readNonEmptyFile(job.file, image)) {
      job.status = FirmwareJob::Failed;
      return kFileError;
    }
    job.status = FirmwareJob::Running;
    return kOk;
  });
  w.addBehaviour("CancelFirmwareUpdate", [](CallContext& c) -> int {
    if (FirmwareJob* job = linkedJob(c)) {
      advance(c.world, *job);
      if (job->status == FirmwareJob::Running) job->status = FirmwareJob::Cancelled;
    }
    return kOk;
  });
  w.addReader("UpdateFirmwareStatus", publish);
  w.addReader("UpdateFirmwareStatusMessage", publish);

  w.addBehaviour("ReadLoaderVersion", [](CallContext& c) -> int {
    c.setStr("LoaderVersion", c.device()->state<LoaderInfo>().version);
    return kOk;
  });
  w.addBehaviour("RebootKKT", [](CallContext& c) -> int {
    // The register restarts and drops the link; the next call opens it again.
    c.disconnect();
    return kOk;
  });
}

}  // namespace zentor
