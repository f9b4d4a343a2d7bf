// The emulated UPDI target byte by byte, as the datasheet's instruction set has it: what the
// end-to-end reads rely on, and the states they cannot show (a wrong key, a disabled interface).
#include <QtTest>

#include "support/updi_target.h"

using tavorin::test::UpdiFault;
using tavorin::test::UpdiTarget;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Drives the emulated target through its one input, a byte at a time, and compares the bytes it
// sends back. The target keeps its state between calls (pointer, repeat count, key, programming
// mode), so the order of the sends within a test matters, and each test builds a target of its
// own. The EEPROM image counts down, byte i holding 255 - i, so that a reply tells which address
// it came from: offset 0 gives 255 and offset 64 gives 191.
std::array<std::uint8_t, UpdiTarget::EEPROM_BYTES> counting_eeprom()
{
    std::array<std::uint8_t, UpdiTarget::EEPROM_BYTES> image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(255 - i);
    return image;
}

// Sends `bytes` and gathers everything the target drives back.
Bytes send(UpdiTarget &target, const Bytes &bytes)
{
    Bytes reply;
    for (const std::uint8_t byte : bytes) {
        const Bytes part = target.receive(byte);
        reply.insert(reply.end(), part.begin(), part.end());
    }
    return reply;
}

// The key is "NVMProg " with its trailing space, sent last character first.
const Bytes NVM_KEY_ON_WIRE{' ', 'g', 'o', 'r', 'P', 'M', 'V', 'N'};

// The key comes first and the reset second, because the reset is what makes an accepted key take
// effect. Writing 0x59 to the reset register asks for the reset, and writing 0x00 releases it.
void enter_programming(UpdiTarget &target)
{
    Bytes key{0x55, 0xE0};
    key.insert(key.end(), NVM_KEY_ON_WIRE.begin(), NVM_KEY_ON_WIRE.end());
    send(target, key);
    send(target, {0x55, 0xC8, 0x59, 0x55, 0xC8, 0x00});
}

} // namespace

class TestUpdiTarget : public QObject {
    Q_OBJECT

private slots:
    void the_status_and_the_sib()
    {
        UpdiTarget target(counting_eeprom(), UpdiFault::None);
        QCOMPARE(send(target, {0x00, 0x55, 0x80}), (Bytes{0x10})); // BREAK, LDCS STATUSA
        // Asks for the system information block, which comes back as 32 bytes; just the first 11
        // are compared.
        const Bytes sib = send(target, {0x55, 0xE6});
        QCOMPARE(sib.size(), std::size_t{32});
        QCOMPARE(std::string(sib.begin(), sib.begin() + 11), std::string("tinyAVR P:0"));
    }

    void the_key_and_a_reset_enter_programming()
    {
        UpdiTarget target(counting_eeprom(), UpdiFault::None);
        // Read before the key is sent, so that the 0x08 further down can be put down to entering
        // programming.
        QCOMPARE(send(target, {0x55, 0x8B}), (Bytes{0x00})); // SYS_STATUS
        enter_programming(target);
        QVERIFY(target.in_programming_mode());
        QCOMPARE(send(target, {0x55, 0x87}), (Bytes{0x10})); // KEY_STATUS: NVMPROG
        QCOMPARE(send(target, {0x55, 0x8B}), (Bytes{0x08})); // SYS_STATUS: NVMPROG
    }

    void a_wrong_key_does_not()
    {
        UpdiTarget target(counting_eeprom(), UpdiFault::None);
        Bytes key{0x55, 0xE0};
        // Reverse iterators turn the wire order back into "NVMProg " as it is read, which the
        // target must not accept.
        key.insert(key.end(), NVM_KEY_ON_WIRE.rbegin(), NVM_KEY_ON_WIRE.rend()); // not reversed
        send(target, key);
        send(target, {0x55, 0xC8, 0x59, 0x55, 0xC8, 0x00});
        QVERIFY(!target.in_programming_mode());
        QCOMPARE(send(target, {0x55, 0x87}), (Bytes{0x00}));
    }

    void repeated_loads_through_the_pointer_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("offset");
        QTest::newRow("one byte, no repeat") << 1 << 0;
        QTest::newRow("a page") << 32 << 64;
        QTest::newRow("the whole EEPROM") << 256 << 0;
    }
    void repeated_loads_through_the_pointer()
    {
        QFETCH(int, count);
        QFETCH(int, offset);
        UpdiTarget target(counting_eeprom(), UpdiFault::None);
        // The pointer is sent low byte first. For the page row, with the EEPROM at 0x1400 as the
        // direct loads use it, the address is 0x1440 and goes out as 0x40, 0x14.
        const std::uint16_t address =
            static_cast<std::uint16_t>(UpdiTarget::EEPROM_ADDRESS + offset);
        // ST ptr (16-bit) is acknowledged.
        QCOMPARE(send(target, {0x55, 0x69, static_cast<std::uint8_t>(address & 0xFF),
                               static_cast<std::uint8_t>(address >> 8)}),
                 (Bytes{0x40}));
        // REPEAT takes the number of extra runs, one less than the count: 32 bytes need 31, and
        // 256 need 255, the most one byte can hold. A single load needs no repeat.
        if (count > 1)
            QVERIFY(send(target, {0x55, 0xA0, static_cast<std::uint8_t>(count - 1)}).empty());
        const Bytes data = send(target, {0x55, 0x24});
        QCOMPARE(data.size(), std::size_t(count));
        // In the page row the values run from 191 down to 160, and the load after it gives 159.
        // The size was compared first, so the index stays in range.
        for (int i = 0; i < count; ++i)
            QCOMPARE(int(data[std::size_t(i)]), 255 - offset - i);
        // The pointer moved on: the next load continues where this one stopped.
        if (offset + count < 256)
            QCOMPARE(send(target, {0x55, 0x24}), (Bytes{std::uint8_t(255 - offset - count)}));
    }

    void direct_loads_and_stores()
    {
        // This fault changes the third signature byte to 0x22 and leaves the first at 0x1E.
        UpdiTarget target(counting_eeprom(), UpdiFault::WrongSignature);
        QCOMPARE(send(target, {0x55, 0x04, 0x00, 0x11}), (Bytes{0x1E}));
        QCOMPARE(send(target, {0x55, 0x04, 0x02, 0x11}), (Bytes{0x22}));
        // STS: an ACK after the address, another after the data.
        QCOMPARE(send(target, {0x55, 0x44, 0x00, 0x38}), (Bytes{0x40}));
        // The data byte goes in a send of its own, which shows that the target waits for it after
        // acknowledging the address.
        QCOMPARE(send(target, {0xA5}), (Bytes{0x40}));
        QCOMPARE(send(target, {0x55, 0x04, 0x00, 0x38}), (Bytes{0xA5}));
        // The EEPROM is not written by a plain store.
        QCOMPARE(send(target, {0x55, 0x44, 0x00, 0x14, 0x00}), (Bytes{0x40, 0x40}));
        // Both bytes of the store were acknowledged, yet the first EEPROM byte is still 255 - 0.
        QCOMPARE(send(target, {0x55, 0x04, 0x00, 0x14}), (Bytes{0xFF}));
    }

    void a_disabled_interface_wakes_only_at_a_break()
    {
        UpdiTarget target(counting_eeprom(), UpdiFault::None);
        enter_programming(target);
        send(target, {0x55, 0xC3, 0x0C}); // CTRLB: UPDIDIS
        QVERIFY(!target.in_programming_mode());
        // The same request is sent twice: without a BREAK it gets no reply, and with the leading
        // 0x00 it is answered again.
        QVERIFY(send(target, {0x55, 0x80}).empty());
        QCOMPARE(send(target, {0x00, 0x55, 0x80}), (Bytes{0x10}));
    }

    void a_line_gone_quiet_waits_for_a_sync()
    {
        UpdiTarget target(counting_eeprom(), UpdiFault::None);
        // Just the low address byte has arrived. If line_idle() did not drop the unfinished
        // instruction, the 0x11 below would complete address 0x1100 and draw a reply.
        send(target, {0x55, 0x04, 0x00}); // LDS cut short
        target.line_idle();
        QVERIFY(send(target, {0x11}).empty());
        QCOMPARE(send(target, {0x55, 0x80}), (Bytes{0x10}));
    }

    void the_faults()
    {
        UpdiTarget silent(counting_eeprom(), UpdiFault::Silent);
        QVERIFY(send(silent, {0x00, 0x55, 0x80, 0x55, 0xE6}).empty());
        UpdiTarget broken(counting_eeprom(), UpdiFault::BrokenFrame);
        // Sets the pointer to 0x1400 and asks for 256 loads; the fault ends the reply after 128
        // bytes.
        send(broken, {0x55, 0x69, 0x00, 0x14, 0x55, 0xA0, 0xFF});
        QCOMPARE(send(broken, {0x55, 0x24}).size(), std::size_t{128});
        // Once broken, the EEPROM does not answer a direct load either, while the signature at
        // 0x1100 still does.
        QVERIFY(send(broken, {0x55, 0x04, 0x00, 0x14}).empty());
        QCOMPARE(send(broken, {0x55, 0x04, 0x00, 0x11}), (Bytes{0x1E}));
    }
};

QTEST_GUILESS_MAIN(TestUpdiTarget)
#include "test_updi_target.moc"
