/*
 * Turns a non-blocking serial transport into blocking byte reads and writes. Open applies the line
 * settings to the device, and Attach takes a transport that is already open; either wraps it in a
 * tracing transport when SetTrace came first. Writes loop on WriteSome and reads loop on ReadByte.
 * Each time nothing moves, they wait through Wait, which uses the waiter if one is set and
 * otherwise a plain descriptor wait.
 */
#include "transfer/ComPort.h"

#include <algorithm>

#include "platform/Waiting.h"

int CComPort::Open() {
  Close();
  platform::SerialSettings settings;
  settings.nBaudRate = m_nBaudRate;
  settings.eParity = m_eParity;
  if (!m_device.Open(m_strDevice, settings)) return -1;
  UseTransport(m_device);
  return 0;
}

void CComPort::Attach(platform::CSerialTransport& transport) {
  Close();
  UseTransport(transport);
}

void CComPort::UseTransport(platform::CSerialTransport& transport) {
  m_pLink = &transport;
  if (m_pTraceFile) {
    // m_pLink then points into m_pTrace, so Close resets both together.
    m_pTrace = std::make_unique<platform::CTracingTransport>(transport, m_pTraceFile);
    m_pLink = m_pTrace.get();
  }
}

void CComPort::Close() {
  m_pTrace.reset();
  m_pLink = nullptr;
  m_device.Close();
}

void CComPort::SwitchOnRtsAndDtr() {
  if (!m_pLink) return;
  m_pLink->SetModemLine(platform::ModemLine::Rts, true);
  m_pLink->SetModemLine(platform::ModemLine::Dtr, true);
}

int CComPort::QueueLength() { return m_pLink ? m_pLink->QueueLength() : -1; }

LinkStatus CComPort::Write(const uint8_t* data, size_t n) {
  // For n = 16 this writes 15 bytes and then 1; n = 10 is one write, and n = 0 returns Ok at once
  // when the port is open.
  if (n > 0 && n % 8 == 0) {
    LinkStatus status = WriteAll(data, n - 1);
    return status == LinkStatus::Ok ? WriteAll(data + n - 1, 1) : status;
  }
  return WriteAll(data, n);
}

namespace {

// A wait without a time-out ends only when the port is ready or by a close request.
LinkStatus StatusOfUntimedWait(WaitResult result) {
  // Wait also gives TimedOut for a transport without a descriptor; mapping it to Failed keeps the
  // caller's loop from spinning.
  return result == WaitResult::Cancelled ? LinkStatus::Cancelled
         : result == WaitResult::Ready   ? LinkStatus::Ok
                                         : LinkStatus::Failed;
}

}  // namespace

LinkStatus CComPort::WriteAll(const uint8_t* data, size_t n) {
  if (!m_pLink) return LinkStatus::Failed;
  while (n > 0) {
    long written = m_pLink->WriteSome(data, n);
    if (written < 0) return LinkStatus::Failed;
    // Zero bytes taken means the transport has no room now, so wait for room without a time-out
    // and then retry the rest.
    if (written == 0) {
      LinkStatus status = StatusOfUntimedWait(Wait(platform::kWaitWrite, -1));
      if (status != LinkStatus::Ok) return status;
      continue;
    }
    data += written;
    n -= static_cast<size_t>(written);
  }
  return LinkStatus::Ok;
}

LinkStatus CComPort::NextByte(uint8_t& byte) {
  if (!m_pLink) return LinkStatus::Failed;
  for (;;) {
    int next = m_pLink->ReadByte();
    if (next >= 0) {
      byte = static_cast<uint8_t>(next);
      return LinkStatus::Ok;
    }
    // Other negative values mean no byte is there yet, so the loop waits for one.
    if (next == platform::CSerialTransport::kLinkFailed) return LinkStatus::Failed;
    LinkStatus status = StatusOfUntimedWait(Wait(platform::kWaitRead, -1));
    if (status != LinkStatus::Ok) return status;
  }
}

LinkStatus CComPort::DiscardUntilQuiet(int quietMs, int limitMs) {
  if (!m_pLink) return LinkStatus::Failed;
  const platform::CDeadline limit(limitMs);
  for (;;) {
    int next;
    while ((next = m_pLink->ReadByte()) >= 0) {
    }
    if (next == platform::CSerialTransport::kLinkFailed) return LinkStatus::Failed;
    int left = limit.RemainingMs();
    if (left == 0) return LinkStatus::Ok;
    // A negative remainder waits quietMs alone; otherwise the shorter one is used. With quietMs
    // 104 and 30 ms left it waits 30 ms, the next pass finds left at 0, and the drain ends Ok.
    WaitResult result = Wait(platform::kWaitRead, left < 0 ? quietMs : std::min(quietMs, left));
    if (result == WaitResult::Cancelled) return LinkStatus::Cancelled;
    if (result == WaitResult::TimedOut) return LinkStatus::Ok;
  }
}

WaitResult CComPort::Wait(short events, int timeoutMs) {
  // Every caller checks m_pLink before calling Wait.
  int fd = m_pLink->Descriptor();
  // A transport without a descriptor gets nothing more by waiting.
  if (fd < 0) return WaitResult::TimedOut;
  if (m_pWaiter) return m_pWaiter->WaitFor(fd, events, timeoutMs);
  return platform::WaitForDescriptor(fd, events, timeoutMs) ? WaitResult::Ready : WaitResult::TimedOut;
}
