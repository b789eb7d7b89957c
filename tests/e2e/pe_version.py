#!/usr/bin/env python3
"""Reads the version resource and the time stamps of a built .xll straight
from its bytes, and checks them.

    pe_version.py FILE BITS TOOL [TOOL_ARGS...]

FILE is quorvex64.xll or quorvex32.xll, BITS 64 or 32, and TOOL a command
that prints "quorvex VERSION" for --version (the native tool). Checks:

- the VERSIONINFO resource: fixed file and product version equal to
  VERSION (as major.minor.patch.0), file type DLL, and the strings
  FileVersion and ProductVersion (VERSION), ProductName ("Quorvex"),
  FileDescription (naming the bitness) and OriginalFilename
  (quorvexBITS.xll), in the string table that the translation names;
- no time stamp in the COFF header, the export directory or the resource
  directories (all 0), so that builds of the same sources are identical.
"""
import struct
import subprocess
import sys

RT_VERSION = 16
DIR_EXPORT = 0
DIR_RESOURCE = 2
FIXED_INFO_SIGNATURE = 0xFEEF04BD
VFT_DLL = 2


class PeFile:
    """The headers and sections of a PE image, enough to follow RVAs."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe + 4
        (self.machine, sections, self.timestamp, _, _, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic == 0x20B:      # PE32+
            directories_at = optional + 112
        elif magic == 0x10B:    # PE32
            directories_at = optional + 96
        else:
            raise ValueError("unknown optional header 0x%x" % magic)
        count = struct.unpack_from("<I", data, directories_at - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories_at + 8 * i)
                            for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, vaddr, rawsize, rawptr = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), vaddr, max(vsize, rawsize), rawptr))

    def offset(self, rva):
        for _, vaddr, size, rawptr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rva - vaddr + rawptr
        raise ValueError("RVA 0x%x lies in no section" % rva)

    def directory(self, index):
        rva, size = self.directories[index]
        return (self.offset(rva), size) if rva else (None, 0)


def resource_entries(pe, base, at):
    """(id or name, is_directory, target offset) of one resource directory,
    with its time stamp."""
    _, timestamp, _, _, named, ids = struct.unpack_from("<IIHHHH", pe.data, at)
    entries = []
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", pe.data, at + 16 + 8 * i)
        is_dir = bool(target & 0x80000000)
        entries.append((name, is_dir, base + (target & 0x7FFFFFFF)))
    return timestamp, entries


def resource_timestamps(pe):
    """The time stamps of every resource directory."""
    base, _ = pe.directory(DIR_RESOURCE)
    stamps = []
    pending = [base] if base is not None else []
    while pending:
        timestamp, entries = resource_entries(pe, base, pending.pop())
        stamps.append(timestamp)
        pending.extend(target for _, is_dir, target in entries if is_dir)
    return stamps


def version_resources(pe):
    """The bytes of every RT_VERSION resource (type, then name, then
    language level)."""
    base, _ = pe.directory(DIR_RESOURCE)
    if base is None:
        return []
    found = []
    _, types = resource_entries(pe, base, base)
    for type_id, is_dir, names_at in types:
        if type_id != RT_VERSION or not is_dir:
            continue
        _, names = resource_entries(pe, base, names_at)
        for _, _, languages_at in names:
            _, languages = resource_entries(pe, base, languages_at)
            for _, _, leaf in languages:
                rva, size = struct.unpack_from("<II", pe.data, leaf)
                at = pe.offset(rva)
                found.append(pe.data[at:at + size])
    return found


def align4(n):
    return (n + 3) & ~3


def parse_block(blob, at):
    """One version block: (key, value bytes, value length, type, children,
    end). Children are parsed blocks."""
    length, value_length, value_type = struct.unpack_from("<HHH", blob, at)
    end = at + length
    key_at = at + 6
    key_end = key_at
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[key_at:key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    # Text values count characters, binary ones bytes.
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = blob[value_at:value_at + value_bytes]
    children = []
    child = align4(value_at + value_bytes)
    while child < end:
        block = parse_block(blob, child)
        children.append(block)
        child = align4(block["end"])
    return {"key": key, "value": value, "type": value_type, "children": children, "end": end}


def read_version(blob):
    """(fixed file version, fixed product version, file type,
    translations, {string table key: {name: text}})."""
    root = parse_block(blob, 0)
    if root["key"] != "VS_VERSION_INFO":
        raise ValueError("root block is %r" % root["key"])
    fixed = struct.unpack_from("<13I", root["value"], 0)
    if fixed[0] != FIXED_INFO_SIGNATURE:
        raise ValueError("no VS_FIXEDFILEINFO signature")
    file_version = (fixed[2] >> 16, fixed[2] & 0xFFFF, fixed[3] >> 16, fixed[3] & 0xFFFF)
    product_version = (fixed[4] >> 16, fixed[4] & 0xFFFF, fixed[5] >> 16, fixed[5] & 0xFFFF)
    file_type = fixed[9]
    translations = []
    tables = {}
    for block in root["children"]:
        if block["key"] == "VarFileInfo":
            for var in block["children"]:
                if var["key"] == "Translation":
                    for i in range(0, len(var["value"]), 4):
                        translations.append(struct.unpack_from("<HH", var["value"], i))
        elif block["key"] == "StringFileInfo":
            for table in block["children"]:
                strings = {}
                for entry in table["children"]:
                    strings[entry["key"]] = entry["value"].decode("utf-16-le").rstrip("\0")
                tables[table["key"]] = strings
    return file_version, product_version, file_type, translations, tables


def tool_version(command):
    out = subprocess.run(command + ["--version"], capture_output=True, text=True, check=True).stdout
    words = out.split()
    if len(words) != 2 or words[0] != "quorvex":
        raise ValueError("--version printed %r" % out)
    return words[1]


def check(path, bits, version):
    problems = []
    with open(path, "rb") as f:
        pe = PeFile(f.read())

    if pe.timestamp != 0:
        problems.append("COFF header time stamp is 0x%x, not 0" % pe.timestamp)
    export_at, _ = pe.directory(DIR_EXPORT)
    if export_at is not None:
        stamp = struct.unpack_from("<I", pe.data, export_at + 4)[0]
        if stamp != 0:
            problems.append("export directory time stamp is 0x%x, not 0" % stamp)
    if any(resource_timestamps(pe)):
        problems.append("a resource directory has a time stamp")

    resources = version_resources(pe)
    if len(resources) != 1:
        return problems + ["%d version resources, expected 1" % len(resources)]
    file_version, product_version, file_type, translations, tables = read_version(resources[0])
    numbers = tuple(int(part) for part in version.split(".")) + (0,)
    if file_version != numbers:
        problems.append("file version %s, expected %s" % (file_version, numbers))
    if product_version != numbers:
        problems.append("product version %s, expected %s" % (product_version, numbers))
    if file_type != VFT_DLL:
        problems.append("file type %d, expected VFT_DLL" % file_type)
    if len(translations) != 1:
        return problems + ["translations %s, expected one" % translations]
    key = "%04X%04X" % translations[0]
    if key.upper() not in {k.upper() for k in tables}:
        return problems + ["no string table %s for the translation (tables: %s)" % (key, list(tables))]
    strings = next(v for k, v in tables.items() if k.upper() == key.upper())
    expected = {
        "FileVersion": version,
        "ProductVersion": version,
        "ProductName": "Quorvex",
        "FileDescription": "Quorvex Equation of State add-in for %s-bit Excel" % bits,
        "OriginalFilename": "quorvex%s.xll" % bits,
    }
    for name, text in expected.items():
        if strings.get(name) != text:
            problems.append("%s is %r, expected %r" % (name, strings.get(name), text))
    return problems


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    path, bits, tool = sys.argv[1], sys.argv[2], sys.argv[3:]
    version = tool_version(tool)
    problems = check(path, bits, version)
    for p in problems:
        print("%s: %s" % (path, p), file=sys.stderr)
    if not problems:
        print("%s: version %s, no time stamps" % (path, version))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
