/*
 * An in-memory transport: Deliver queues bytes that ReadByte takes from the front, giving kNoByte
 * once the queue is empty, and WriteSome keeps each accepted write as a separate vector.
 */
#include "testing/ScriptedTransport.h"

namespace ecrtest {

void CScriptedTransport::Deliver(const std::vector<uint8_t>& bytes) {
  m_incoming.insert(m_incoming.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> CScriptedTransport::WrittenBytes() const {
  std::vector<uint8_t> all;
  for (const std::vector<uint8_t>& write : m_writes) all.insert(all.end(), write.begin(), write.end());
  return all;
}

int CScriptedTransport::ReadByte() {
  if (m_incoming.empty()) return kNoByte;
  int byte = m_incoming.front();
  m_incoming.pop_front();
  return byte;
}

long CScriptedTransport::WriteSome(const uint8_t* data, size_t size) {
  // A write is refused whole or kept whole. With a limit of 10 and 8 written, a 3-byte write
  // returns -1 and stores nothing.
  if (m_nWritten + size > m_nWriteLimit) return -1;
  m_writes.emplace_back(data, data + size);
  m_nWritten += size;
  return static_cast<long>(size);
}

}  // namespace ecrtest
