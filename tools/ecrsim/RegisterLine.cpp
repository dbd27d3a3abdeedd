#include "tools/ecrsim/RegisterLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/StopRequest.h"
#include "platform/Waiting.h"

namespace {

// A paced write wakes up about once a millisecond, like a UART FIFO or a USB
// adapter delivering bytes in batches, and never hands out a byte before its time.
constexpr int64_t kBatchNs = 1000000;
// A PC that takes no bytes for this long is gone; the write gives up.
constexpr int kWriteStallMs = 2000;

}  // namespace

bool CRegisterLine::Create(uint32_t nBaudRate) {
  if (!m_pty.Create()) return false;
  if (nBaudRate > 0) {
    m_nCharNs = static_cast<int64_t>(kBitsPerChar) * 1000000000LL / nBaudRate;
    platform::RequestPreciseWakeups();  // wake-ups on time, not 50 µs late
  }
  return true;
}

int64_t CRegisterLine::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CRegisterLine::SleepUntil(int64_t ns) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

bool CRegisterLine::WaitForLine(short events, int timeoutMs) {
  platform::WaitEntry entries[] = {{m_pty.Descriptor(), events, false},
                                   {platform::StopRequestDescriptor(), platform::kWaitRead, false}};
  int nReady = platform::WaitForAny(entries, platform::StopRequestDescriptor() >= 0 ? 2 : 1, timeoutMs);
  return nReady > 0 && !platform::StopRequested();
}

bool CRegisterLine::Fill(int idleMs) {
  for (;;) {
    long n = m_pty.Read(m_abBuffer, sizeof m_abBuffer);
    if (n > 0) {
      m_nUsed = static_cast<size_t>(n);
      m_nPos = 0;
      m_nArrivalNs = std::max(m_nArrivalNs, Now()) + m_nCharNs * n;
      return true;
    }
    if (n < 0 || !WaitForLine(platform::kWaitRead, idleMs)) return false;
  }
}

bool CRegisterLine::ReadByte(uint8_t& byte, int idleMs) {
  if (!m_unread.empty()) {
    byte = m_unread.back();
    m_unread.pop_back();
    return true;
  }
  if (m_nPos == m_nUsed && !Fill(idleMs)) return false;
  byte = m_abBuffer[m_nPos++];
  return true;
}

void CRegisterLine::Unread(const uint8_t* bytes, size_t size) {
  // Kept in reverse, so that the next byte to read is at the back.
  m_unread.insert(m_unread.end(), std::make_reverse_iterator(bytes + size),
                  std::make_reverse_iterator(bytes));
}

void CRegisterLine::DiscardInput() {
  m_unread.clear();
  m_nPos = m_nUsed = 0;
  m_pty.DiscardInput();
}

bool CRegisterLine::WriteNow(const uint8_t* data, size_t size) {
  while (size > 0) {
    long n = m_pty.Write(data, size);
    if (n < 0) return false;
    if (n == 0) {
      if (!WaitForLine(platform::kWaitWrite, kWriteStallMs)) return false;
      continue;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CRegisterLine::Write(const std::vector<uint8_t>& bytes) {
  if (m_nCharNs == 0) return WriteNow(bytes.data(), bytes.size());
  // Byte i has crossed the line at start + (i + 1) character times.
  const int64_t start = std::max(Now(), m_nArrivalNs);
  const size_t nBatch = static_cast<size_t>(std::max<int64_t>(1, kBatchNs / m_nCharNs));
  size_t nSent = 0;
  while (nSent < bytes.size()) {
    // At a low rate a frame takes seconds; a close request need not wait for it.
    if (platform::StopRequested()) return false;
    size_t nNext = std::min(bytes.size(), nSent + nBatch);
    SleepUntil(start + m_nCharNs * static_cast<int64_t>(nNext));
    if (!WriteNow(bytes.data() + nSent, nNext - nSent)) return false;
    nSent = nNext;
  }
  m_nArrivalNs = start + m_nCharNs * static_cast<int64_t>(bytes.size());
  return true;
}

void CRegisterLine::Release() { m_pty.ReleaseExclusive(); }

void CRegisterLine::AwaitPcClose(int limitMs) {
  m_pty.ReleaseSlave();
  const platform::CDeadline limit(limitMs);
  uint8_t ignored[256];
  // Reads fail once the PC's side is closed; what it still sends is dropped.
  while (m_pty.Read(ignored, sizeof ignored) >= 0) {
    int left = limit.RemainingMs();
    if (left == 0 || !WaitForLine(platform::kWaitRead, left)) return;
  }
}
