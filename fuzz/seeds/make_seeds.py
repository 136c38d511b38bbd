#!/usr/bin/env python3
"""Writes the starting inputs of the fuzz targets that read structured input.

Each seed is one case a cooperating or a hostile card could bring, in the
input layout its target reads (see the target's source). Run from anywhere;
the files land beside this script, one folder per target.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def u16(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(data))


# ---- command_answers: selector, argument, then the card's replies ----------
def data_reply(data, kind=0x00, status=0, tail=b""):
    return bytes([kind]) + u16(len(data)) + bytes(data) + bytes([status]) + tail


def ack():
    return bytes([0x02])


def refuse(code):
    return bytes([0x03]) + u16(code)


def entry(i):
    return b"F00" + bytes([0x30 + i, 0x10 + i]) + bytes([5, 0, 0, 0, 0xA0, i, 0xB0, 0xC0])


def read_block(last, file_bytes):
    return bytes([1 if last else 0]) + bytes(8) + bytes(file_bytes)


def dir_block(last, claimed, entries):
    return bytes([1 if last else 0, 0, 0]) + u16(claimed) + b"".join(entry(i) for i in range(entries))


CA = "command_answers"
write(CA, "ofs_read_two_blocks",
      bytes([0x00, 0]) + data_reply(read_block(False, range(20))) + data_reply(read_block(True, range(10))))
write(CA, "conf_read_scrambled",
      bytes([0x81, 0]) + data_reply(read_block(False, range(30)))
      + data_reply(read_block(True, range(5)), kind=0x40, tail=bytes([0x05, 0x00])))
write(CA, "directory_two_blocks",
      bytes([0x82, 5]) + data_reply(u16(3)) + data_reply(dir_block(False, 2, 2)) + data_reply(dir_block(True, 1, 1)))
write(CA, "directory_claims_more_than_it_carries",
      bytes([0x02, 0]) + data_reply(u16(60)) + data_reply(dir_block(True, 60, 1)))
write(CA, "ofs_write_acknowledged", bytes([0x03, 0]) + u16(20) + bytes(range(20)) + ack() + ack())
write(CA, "conf_write_refused", bytes([0x84, 0]) + u16(38) + bytes(range(38)) + ack() + refuse(0x0105))
write(CA, "battery_time", bytes([0x05, 0]) + data_reply([0x21, 0x20, 0x12, 0x31, 0x23, 0x59, 0x58]))
write(CA, "exec_longer_than_room", bytes([0x86, 3, 0xA2, 0x0A, 0]) + data_reply(range(10)))
write(CA, "exec_lying_length", bytes([0x06, 9, 0xA2, 0x0F, 0]) + data_reply(bytes(61), kind=0x20, tail=u16(200)))
write(CA, "exec_raw_bytes", bytes([0x06, 9, 0xA2, 0x0F, 0]) + bytes([0x04]) + u16(12) + bytes([0xA5] * 4 + [0x11] * 7 + [0x5A]))
write(CA, "exec_other_commands_answer", bytes([0x06, 9, 0xA2, 0x0F, 0]) + data_reply(range(4), kind=0x05, tail=bytes([0xA1, 0x85])))
write(CA, "exec_bad_crc", bytes([0x06, 9, 0xA2, 0x0F, 0]) + data_reply(range(4), kind=0x07, tail=bytes([0x02])))

# ---- relay_identify_card: records of the card ---------------------------------
def answer(kind, shape, type_word, data, extra=b""):
    # shape: bit 0 generation-6 layout, bit 2 serial 4, bits 4-6 preamble length - 1
    return bytes([kind, shape]) + extra + u16(type_word) + bytes([len(data)]) + bytes(data)


def search_data_g6(barcode):
    d = bytearray(52)
    d[0], d[1] = 0x62, 0x00
    d[30] = 1
    d[31:31 + len(barcode)] = barcode
    return bytes(d)


def search_data_g5():
    d = bytearray(52)
    d[0], d[1] = 0x51, 0x00
    return bytes(d)


def module_data_g5(barcode):
    d = bytearray(40)
    d[28:28 + len(barcode)] = barcode
    return bytes(d)


def heartbeat(kind, type_word, serial):
    return bytes([kind]) + u16(type_word) + u16(serial)


RI = "relay_identify_card"
write(RI, "generation6", answer(0x00, 0x71, 0x0062, search_data_g6(b"G6SEED0000000001")))
write(RI, "generation5_with_module_answer",
      answer(0x00, 0x70, 0x0051, search_data_g5()) + answer(0x08 | 0x02, 0x74, 0x0051, module_data_g5(b"G5SEED000001")))
write(RI, "heartbeat_apart_then_answer",
      heartbeat(0x43, 0x0062, 2) + answer(0x10, 0x71, 0x0062, search_data_g6(b"BEATFIRST")))
write(RI, "heartbeat_glued_to_answer",
      heartbeat(0x03, 0x0051, 2) + answer(0x20, 0x71, 0x0062, search_data_g6(b"GLUED")))
write(RI, "announcement", bytes([0x04, 11]) + b"ABC" + bytes(8))
write(RI, "announcement_too_long", bytes([0x04, 23]) + b"X" * 23)
write(RI, "garbage", bytes([0x05, 10]) + bytes(range(0xA0, 0xAA)))
write(RI, "wrong_version", answer(0x00, 0x73, 0x0062, search_data_g6(b"VER"), extra=bytes([0x09])))
