// The link without a device: frames, checksums, nibble encoding, the write
// rule, the retry policy and the two procedures, over the in-memory transport.
#include <gtest/gtest.h>

#include "platform/TransferResult.h"
#include "testing/ScriptedTransport.h"
#include "transfer/FileTransfer.h"
#include "transfer/LinkFrames.h"

using namespace ecrlink;
using Bytes = std::vector<uint8_t>;

namespace {

// Each reply is four bytes whose last two are the little-endian sum of the first two, e.g. 0xD9 +
// 0x06 = 0xDF gives DF 00. kBadSumAck carries 0xE0, one more than its true sum.
const Bytes kAckReply = {0xD9, 0x06, 0xDF, 0x00};
const Bytes kNakReply = {0xD9, 0x15, 0xEE, 0x00};
const Bytes kRefusedReply = {0xD0, 0x0B, 0xDB, 0x00};
const Bytes kBadSumAck = {0xD9, 0x06, 0xE0, 0x00};

// The sum is appended after the frame's own bytes, the same way the link does it, so expected
// frames can be built from their payload alone.
Bytes WithChecksum(Bytes frame) {
  AppendChecksum(frame, Checksum(frame.data(), frame.size()));
  return frame;
}

// Reads are all or nothing: a request that runs past the end copies nothing and returns false.
class CMemorySource : public CByteSource {
 public:
  explicit CMemorySource(Bytes bytes) : m_bytes(std::move(bytes)) {}
  bool Read(uint8_t* data, size_t n) override {
    if (m_nPos + n > m_bytes.size()) return false;
    std::copy(m_bytes.begin() + static_cast<long>(m_nPos), m_bytes.begin() + static_cast<long>(m_nPos + n), data);
    m_nPos += n;
    return true;
  }

 private:
  Bytes m_bytes;
  size_t m_nPos = 0;
};

// Setting m_bFail makes every Append fail, which drives the receive path into its file-write
// error.
class CMemorySink : public CByteSink {
 public:
  bool Append(const uint8_t* data, size_t n) override {
    if (m_bFail) return false;
    m_bytes.insert(m_bytes.end(), data, data + n);
    return true;
  }
  Bytes m_bytes;
  bool m_bFail = false;
};

// Keeps the last done and total values and counts the Start and Stop calls. A value of -1 means
// neither Start nor Update was ever called.
class CCountingProgress : public CTransferProgress {
 public:
  void Start(long nDone, long nTotal) override { m_nDone = nDone, m_nTotal = nTotal, ++m_nStarts; }
  void Update(long nDone, long nTotal) override { m_nDone = nDone, m_nTotal = nTotal; }
  void Stop() override { ++m_nStops; }
  long m_nDone = -1, m_nTotal = -1;
  int m_nStarts = 0, m_nStops = 0;
};

class LinkTest : public ::testing::Test {
 protected:
  // m_transport, m_port and m_nResult are declared before m_link, so they are constructed before
  // m_link is built from the port and the result.
  LinkTest() : m_link(m_port, m_nResult) { m_port.Attach(m_transport); }
  // All replies are queued on the transport before the exchange runs.
  void Replies(std::initializer_list<Bytes> replies) {
    for (const Bytes& reply : replies) m_transport.Deliver(reply);
  }

  ecrtest::CScriptedTransport m_transport;
  CComPort m_port;
  uint32_t m_nResult = platform::TR_NOT_COMPLETED;
  CLinkProtocol m_link;
  CCountingProgress m_progress;
};

}  // namespace

TEST(LinkFrames, ChecksumEncodingAndFixedFrames) {
  Bytes chars;
  // Each byte becomes two characters, high nibble first, each added to 0x30: 0xA7 gives 0x3A 0x37,
  // and 0xFF gives 0x3F 0x3F.
  EncodeNibbles(Bytes{0xA7, 0x00, 0xFF}.data(), 3, chars);
  EXPECT_EQ(chars, (Bytes{0x3A, 0x37, 0x30, 0x30, 0x3F, 0x3F}));
  Bytes decoded;
  // The count passed is the number of decoded bytes, 3, from 6 characters.
  EXPECT_TRUE(DecodeNibbles(chars.data(), 3, decoded));
  EXPECT_EQ(decoded, (Bytes{0xA7, 0x00, 0xFF}));
  Bytes outside = {0x3A, 0x40};
  // 0x40 lies just above the 0x30..0x3F range, so decoding fails.
  EXPECT_FALSE(DecodeNibbles(outside.data(), 1, decoded));
  EXPECT_EQ(PcReply(kAck), kAckReply);
  EXPECT_EQ(PcReply(kNak), kNakReply);
  // The sum is 0xD0 + 0x05 = 0xD5, stored low byte first as D5 00.
  EXPECT_EQ(WithChecksum(CommandFrame(kCmdSend, 5, 0, false, 0)), (Bytes{0xD0, 0x05, 0x00, 0x00, 0xD5, 0x00}));
  EXPECT_EQ(WithChecksum(CommandFrame(kCmdReceive, 1, 3, false, 0)), (Bytes{0xD9, 0x01, 0x03, 0x00, 0xDD, 0x00}));
  // 0x8003 goes out little-endian as 03 80. Its sum is 0xD9 + 0x01 + 0x03 + 0x80 = 0x15D, written
  // as 5D 01.
  EXPECT_EQ(WithChecksum(CommandFrame(kCmdReceive, 1, 0x8003, false, 0)), (Bytes{0xD9, 0x01, 0x03, 0x80, 0x5D, 0x01}));
  // With the fourth argument true, the last number follows the first, both little-endian, giving
  // six bytes before any sum.
  EXPECT_EQ(CommandFrame(kCmdReceive, 20, 0x0102, true, 0x0304), (Bytes{0xD9, 20, 0x02, 0x01, 0x04, 0x03}));
  Bytes big(300, 0xFF);
  // 300 × 0xFF = 76500 does not fit in 16 bits. The expected value is 76500 − 65536 = 10964, so
  // the sum wraps modulo 65536.
  EXPECT_EQ(Checksum(big.data(), big.size()), static_cast<uint16_t>(300 * 0xFF));
}

// A frame whose length is a multiple of 8 is split into its first n−1 bytes and then its last
// byte; the sum always goes in its own write. So 128 gives writes of 127, 1 and 2, while 129 gives
// 129 and 2.
TEST_F(LinkTest, FramesWhoseLengthIsAMultipleOf8GoOutAs2Writes) {
  for (size_t n : {128u, 8u, 5u, 129u}) {
    SCOPED_TRACE(n);
    ecrtest::CScriptedTransport transport;
    CComPort port;
    port.Attach(transport);
    uint32_t nResult = 1;
    CLinkProtocol link(port, nResult);
    transport.Deliver(kAckReply);
    Bytes frame(n, 0x31);
    ASSERT_TRUE(link.SendAcknowledged(frame.data(), n));
    std::vector<size_t> sizes;
    for (const Bytes& write : transport.Writes()) sizes.push_back(write.size());
    if (n % 8 == 0)
      EXPECT_EQ(sizes, (std::vector<size_t>{n - 1, 1, 2}));
    else
      EXPECT_EQ(sizes, (std::vector<size_t>{n, 2}));
  }
}

struct RetryCase {
  const char* pszName;
  std::vector<Bytes> replies;
  bool bSent;
  uint32_t nResult;
  size_t nSends;
};

// A frame is sent at most five times. With five NAKs the queued sixth reply (an ACK) is never
// read, and the result becomes TR_REJECTED.
TEST(LinkRetries, ReplySequencesGiveTheirResults) {
  const RetryCase cases[] = {
      {"ACK", {kAckReply}, true, platform::TR_NOT_COMPLETED, 1},
      {"four NAKs then ACK", {kNakReply, kNakReply, kNakReply, kNakReply, kAckReply}, true, platform::TR_NOT_COMPLETED, 5},
      {"five NAKs", {kNakReply, kNakReply, kNakReply, kNakReply, kNakReply, kAckReply}, false, platform::TR_REJECTED, 5},
      {"refused", {kRefusedReply}, false, platform::TR_REFUSED, 1},
      {"wrong sum counts as NAK", {kBadSumAck, kAckReply}, true, platform::TR_NOT_COMPLETED, 2},
      {"unknown code counts as NAK", {{0xD9, 0x07, 0xE0, 0x00}, kAckReply}, true, platform::TR_NOT_COMPLETED, 2},
      {"any first byte", {{0x00, 0x06, 0x06, 0x00}}, true, platform::TR_NOT_COMPLETED, 1},
      {"no reply: the link is gone", {}, false, platform::TR_PORT_WRITE, 1},
  };
  // The frame is four bytes, so each attempt writes 4 + 2 = 6 bytes, and nSends is the written
  // length divided by 6.
  const Bytes frame = {0xD0, 0x06, 0x00, 0x00};
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    ecrtest::CScriptedTransport transport;
    CComPort port;
    port.Attach(transport);
    uint32_t nResult = platform::TR_NOT_COMPLETED;
    CLinkProtocol link(port, nResult);
    for (const Bytes& reply : c.replies) transport.Deliver(reply);
    // The "any first byte" case shows the first reply byte is not checked: 0x00 + 0x06 = 0x06
    // matches its sum, and code 0x06 is taken as the ACK.
    EXPECT_EQ(link.SendAcknowledged(frame.data(), frame.size()), c.bSent);
    EXPECT_EQ(nResult, c.nResult);
    EXPECT_EQ(transport.WrittenBytes().size(), c.nSends * 6);
  }
}

TEST_F(LinkTest, FailedWriteGives0x402) {
  // The queued ACK does not rescue the send: with writes failing after four bytes,
  // SendAcknowledged fails with TR_PORT_WRITE.
  m_transport.FailWritesAfter(4);
  Replies({kAckReply});
  const Bytes frame = {0xD0, 0x06, 0x00, 0x00};
  EXPECT_FALSE(m_link.SendAcknowledged(frame.data(), frame.size()));
  EXPECT_EQ(m_nResult, platform::TR_PORT_WRITE);
}

struct FrameCase {
  const char* pszName;
  Bytes bytes;
  uint8_t nCode;
  size_t nDecoded;
};

// In the valid cases a frame ends at the end mark or after 128 characters, and is judged by its
// sum and character count. For example, 0x34 0x31 decodes to one byte. A full frame of 128
// characters yields 64 bytes with code kAck.
TEST(LinkDataFrames, ReadDataFrameJudgesFrames) {
  Bytes full(128, 0x31);
  Bytes oddWithEnd = {0x31, 0x32, 0x33, kEndMark};
  const FrameCase cases[] = {
      {"short last frame", WithChecksum({0x34, 0x31, kEndMark}), kEndMark, 1},
      {"full frame", WithChecksum(full), kAck, 64},
      {"end mark alone", WithChecksum({kEndMark}), kEndMark, 0},
      {"odd count", WithChecksum(oddWithEnd), kNak, 1},
      {"wrong sum", {0x34, 0x31, kEndMark, 0x00, 0x00}, kNak, 1},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    ecrtest::CScriptedTransport transport;
    CComPort port;
    port.Attach(transport);
    uint32_t nResult = 1;
    CLinkProtocol link(port, nResult);
    transport.Deliver(c.bytes);
    DataFrame frame;
    ASSERT_TRUE(link.ReadDataFrame(frame));
    EXPECT_EQ(frame.nCode, c.nCode);
    EXPECT_EQ(frame.nDecoded, c.nDecoded);
    // Every case, rejected ones included, reads the whole frame with its sum, so nothing is left
    // to be mistaken for the next frame.
    EXPECT_EQ(transport.Unread(), 0u);
  }
}

// The four ACKs answer the command frame, the header frame twice, and the single data frame.
TEST_F(LinkTest, SendingTheSixByteExampleFileWithItsHeaderStep) {
  Replies({kAckReply, kAckReply, kAckReply, kAckReply});
  CMemorySource source({0x02, 0x00, 0x41, 0x42, 0x43, 0x44});
  SendJob job{5, false, true, 6};
  ASSERT_TRUE(SendFileToEcr(m_link, job, source, m_progress));
  // The header frame carries the first two file bytes 02 00 as 30 32 30 30 plus end mark 0x1A. Its
  // sum is 3 × 0x30 + 0x32 + 0x1A = 0xDC. The data frame encodes 41..44 into eight characters.
  EXPECT_EQ(m_transport.WrittenBytes(),
            (Bytes{0xD0, 0x05, 0x00, 0x00, 0xD5, 0x00, 0x30, 0x32, 0x30, 0x30, 0x1A, 0xDC, 0x00,
                   0x34, 0x31, 0x34, 0x32, 0x34, 0x33, 0x34, 0x34, 0x1A, 0xB4, 0x01}));
  // The two header bytes do not count as progress: 6 file bytes give 4/4.
  EXPECT_EQ(m_progress.m_nDone, 4);
  EXPECT_EQ(m_progress.m_nTotal, 4);
  EXPECT_EQ(m_progress.m_nStops, 1);
  EXPECT_EQ(m_transport.Unread(), 0u);
}

// A NAK as the header step's second reply stops the send, yet the result stays TR_NOT_COMPLETED
// rather than a rejection code.
TEST_F(LinkTest, HeaderStepWithoutItsSecondAckLeavesResult1) {
  Replies({kAckReply, kAckReply, kNakReply});
  CMemorySource source({0x02, 0x00, 0x41});
  SendJob job{5, false, true, 3};
  EXPECT_FALSE(SendFileToEcr(m_link, job, source, m_progress));
  EXPECT_EQ(m_nResult, platform::TR_NOT_COMPLETED);
  EXPECT_EQ(m_transport.WrittenBytes().size(), 6u + 7u);  // no data frame followed
}

struct SendShapeCase {
  size_t nSize;
  std::vector<size_t> frameChars;  // characters of each data frame, end mark included
};

// Each byte takes two characters and a frame holds at most 128. The end mark closes the last frame
// if there is room, otherwise it goes alone. So 63 bytes give 126 + 1, 64 bytes give 128 and then
// 1, and 130 bytes give 128, 128 and 4 + 1.
TEST(LinkSendShapes, EndMarkClosesTheLastShortFrameOrComesAlone) {
  const SendShapeCase cases[] = {
      {1, {3}}, {63, {127}}, {64, {128, 1}}, {65, {128, 3}}, {128, {128, 128, 1}}, {130, {128, 128, 5}},
  };
  for (const SendShapeCase& c : cases) {
    SCOPED_TRACE(c.nSize);
    ecrtest::CScriptedTransport transport;
    CComPort port;
    port.Attach(transport);
    uint32_t nResult = 1;
    CLinkProtocol link(port, nResult);
    // There is one ACK for the command frame plus one per data frame.
    for (size_t i = 0; i <= c.frameChars.size(); ++i) transport.Deliver(kAckReply);
    CMemorySource source(Bytes(c.nSize, 0x5A));
    CCountingProgress progress;
    ASSERT_TRUE(SendFileToEcr(link, SendJob{1, true, false, c.nSize}, source, progress));
    // Mode 2: the command frame carries zero first and last numbers.
    Bytes written = transport.WrittenBytes();
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), WithChecksum({0xD0, 0x01, 0, 0, 0, 0}));
    // Then frames of at most 128 characters, each followed by its own sum.
    std::vector<size_t> frames;
    // The bytes 0x5A encode to 0x35 0x3A, never the end mark, so cutting at the end mark or at 128
    // characters finds the frame boundaries. Each frame's two sum bytes are then skipped.
    for (size_t pos = 8; pos < written.size();) {
      size_t end = pos;
      while (end < written.size() && end - pos < 128 && written[end] != kEndMark) ++end;
      if (end < written.size() && written[end] == kEndMark) ++end;
      ASSERT_LE(end + 2, written.size());
      Bytes frame(written.begin() + static_cast<long>(pos), written.begin() + static_cast<long>(end));
      EXPECT_EQ(Bytes(written.begin() + static_cast<long>(pos), written.begin() + static_cast<long>(end + 2)),
                WithChecksum(frame));
      frames.push_back(frame.size());
      pos = end + 2;
    }
    EXPECT_EQ(frames, c.frameChars);
    // Without the header step every file byte counts, so done equals the file size.
    EXPECT_EQ(progress.m_nDone, static_cast<long>(c.nSize));
  }
}

// The three bad frames are each answered with a NAK and their bytes never reach the sink. Only the
// full frame (64 × 0x42) and the short last frame (0x41) are written.
TEST_F(LinkTest, ReceiveRejectsInvalidFramesAndWritesOnlyValidOnes) {
  Replies({kAckReply});
  m_transport.Deliver(WithChecksum({0x31, 0x32, 0x33, kEndMark}));          // odd count
  m_transport.Deliver(WithChecksum({0x31, 0x4F, kEndMark}));                // outside 0x30..0x3F
  m_transport.Deliver({0x34, 0x31, kEndMark, 0x00, 0x00});                  // wrong sum
  Bytes full;
  EncodeNibbles(Bytes(64, 0x42).data(), 64, full);
  m_transport.Deliver(WithChecksum(full));
  m_transport.Deliver(WithChecksum({0x34, 0x31, kEndMark}));
  CMemorySink sink;
  ASSERT_TRUE(ReceiveFileFromEcr(m_link, ReceiveJob{1, 3, false, 0}, sink, m_progress));
  Bytes expected(64, 0x42);
  expected.push_back(0x41);
  EXPECT_EQ(sink.m_bytes, expected);
  Bytes written = m_transport.WrittenBytes();
  // The first six written bytes are the command frame with its sum; everything after it is the
  // PC's replies.
  Bytes replies(written.begin() + 6, written.end());
  Bytes expectedReplies;
  for (const Bytes& reply : {kNakReply, kNakReply, kNakReply, kAckReply, kAckReply})
    expectedReplies.insert(expectedReplies.end(), reply.begin(), reply.end());
  EXPECT_EQ(replies, expectedReplies);
  // 64 + 1 = 65 bytes were received, and the reported total matches them.
  EXPECT_EQ(m_progress.m_nDone, 65);
  EXPECT_EQ(m_progress.m_nTotal, 65);
}

// A lone end mark is a successful transfer that creates an empty file.
TEST_F(LinkTest, ReceivingOnlyTheEndMarkGivesAnEmptyFile) {
  Replies({kAckReply});
  m_transport.Deliver(WithChecksum({kEndMark}));
  CMemorySink sink;
  EXPECT_TRUE(ReceiveFileFromEcr(m_link, ReceiveJob{1, 0, false, 0}, sink, m_progress));
  EXPECT_TRUE(sink.m_bytes.empty());
}

TEST_F(LinkTest, UnwritableReceivedDataGives0x804) {
  Replies({kAckReply});
  m_transport.Deliver(WithChecksum({0x34, 0x31, kEndMark}));
  CMemorySink sink;
  sink.m_bFail = true;
  // A failing sink ends the receive with TR_FILE_WRITE, and progress is still stopped exactly
  // once.
  EXPECT_FALSE(ReceiveFileFromEcr(m_link, ReceiveJob{1, 0, false, 0}, sink, m_progress));
  EXPECT_EQ(m_nResult, platform::TR_FILE_WRITE);
  EXPECT_EQ(m_progress.m_nStops, 1);
}

TEST(ComPortLines, RtsGoesOnBeforeDtrInTwoSteps) {
  ecrtest::CScriptedTransport transport;
  CComPort port;
  port.Attach(transport);
  // The two lines are raised in two separate modem steps, RTS first.
  port.SwitchOnRtsAndDtr();
  using Step = std::pair<platform::ModemLine, bool>;
  EXPECT_EQ(transport.ModemSteps(),
            (std::vector<Step>{{platform::ModemLine::Rts, true}, {platform::ModemLine::Dtr, true}}));
}

TEST(ComPortLines, DiscardingUntilQuietDropsWhatWaitsAndKeepsWhatComesLater) {
  ecrtest::CScriptedTransport transport;
  CComPort port;
  port.Attach(transport);
  transport.Deliver({0x30, 0x31, 0x1A, 0x4B, 0x00});  // the tail of a frame nobody answers
  // The waiting bytes are dropped without any reply being written. Bytes delivered afterwards are
  // still read normally.
  EXPECT_EQ(port.DiscardUntilQuiet(100, 1000), LinkStatus::Ok);
  EXPECT_EQ(transport.Unread(), 0u);
  EXPECT_TRUE(transport.WrittenBytes().empty());
  transport.Deliver({0xD9, 0x06, 0xDF, 0x00});
  uint8_t byte = 0;
  ASSERT_EQ(port.NextByte(byte), LinkStatus::Ok);
  EXPECT_EQ(byte, 0xD9);
}
