#!/usr/bin/env python3
"""Packs files into a zip, or a .tar.gz, that is the same bytes from the
same files: a zip's entries in byte order of their names (a listing then
reads as a sorted folder, whatever order the build names them in), a
tarball's in the order given, every one with one time
(SOURCE_DATE_EPOCH when it is set, else the project's fixed date) and the same
attributes, compressed.
  make_zip.py ZIP NAME=FILE...      (FILE stored as NAME)
  make_zip.py TAR.GZ NAME=FILE...   the same as a tarball: owner root, and
                                    mode 755 for programs, 644 for the rest
"""
import gzip
import io
import os
import sys
import tarfile
import time
import zipfile

def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_zip.py ZIP NAME=FILE...")
    target, pairs = sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "1767225600"))  # 2026-01-01
    # A zip's time has no zone and starts in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    partial = target + ".partial"
    if target.endswith(".tar.gz"):
        pack_tar(partial, pairs, epoch)
        os.replace(partial, target)
        return
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in sorted(pairs):
            entry = zipfile.ZipInfo(name, stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # as Windows' own zips: no Unix permissions
            entry.external_attr = 0x20  # an ordinary file
            with open(path, "rb") as source:
                archive.writestr(entry, source.read())
    os.replace(partial, target)

def pack_tar(target, pairs, epoch):
    folders = []
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for name, path in pairs:
            # Each folder once, before its first file, as tar itself writes.
            parts = name.split("/")[:-1]
            for depth in range(1, len(parts) + 1):
                folder = "/".join(parts[:depth])
                if folder not in folders:
                    folders.append(folder)
                    archive.addfile(tar_entry(folder, tarfile.DIRTYPE, 0o755, epoch))
            with open(path, "rb") as source:
                data = source.read()
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            info = tar_entry(name, tarfile.REGTYPE, mode, epoch)
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))
    # No file name and no time in gzip's header.
    with open(target, "wb") as raw, gzip.GzipFile("", "wb", 9, raw, mtime=0) as packed:
        packed.write(buffer.getvalue())

def tar_entry(name, kind, mode, epoch):
    info = tarfile.TarInfo(name)
    info.type, info.mode, info.mtime = kind, mode, epoch
    info.uid = info.gid = 0
    info.uname = info.gname = "root"
    return info

main()
