#!/usr/bin/python3
"""Writes the world file fuzzer's seeds into fuzz/world-archive-corpus/: sound world files (a level with its proof,
a level without, a newer minor format) made from the shipped world's own files, and hostile ones the game's writer
never makes (a link of each kind, a folder, a pipe, a device, a name above the folder, a changed member, a member
the manifest does not name, a newer major format, a tar without gzip), so the fuzzer starts from inputs that reach
every refusal of the reader. Uses only the standard library; the files are the same at every run (no times, no
owners). Run it again after changing the format and commit the result."""

import gzip
import hashlib
import io
import os
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "world-archive-corpus")
ROOT = os.path.join(HERE, "..")
LEVEL = open(os.path.join(ROOT, "Assets", "Sprites", "Tile Maps", "1-2.level"), "rb").read()
PROOF = open(os.path.join(ROOT, "tests", "playthrough", "replays", "world", "1-2.replay"), "rb").read()
TINY = open(os.path.join(ROOT, "tools", "level", "testdata", "tiny.level"), "rb").read()


def manifest(members, head=b"format = 1.0\nid = seed\nname = Seed\nversion = 1\nlevel = 1-2.level\n"):
    lines = head
    for name, data in members:
        if data is not None:
            lines += b"sha256 = " + name.encode() + b" " + hashlib.sha256(data).hexdigest().encode() + b"\n"
    return lines


def entry(name, data=b"", kind=tarfile.REGTYPE, link=""):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.mode = 0o644
    info.mtime = 0
    info.linkname = link
    info.size = len(data) if kind == tarfile.REGTYPE else 0
    if kind == tarfile.CHRTYPE:
        info.devmajor, info.devminor = 1, 5
    return info, data


def archive(entries, compress=True):
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for info, data in entries:
            tar.addfile(info, io.BytesIO(data) if info.type == tarfile.REGTYPE else None)
    if not compress:
        return raw.getvalue()
    return gzip.compress(raw.getvalue(), compresslevel=9, mtime=0)


def world(members, head=None, extra=()):
    pack = manifest(members) if head is None else manifest(members, head)
    return archive([entry("world.pack", pack)] + [entry(n, d) for n, d in members if d is not None] + list(extra))


def main():
    os.makedirs(CORPUS, exist_ok=True)
    sound = [("1-2.level", LEVEL), ("1-2.replay", PROOF)]
    seeds = {
        "sound": world(sound),
        "unproven": world([("1-2.level", LEVEL)]),
        "two-levels": world([("1-2.level", LEVEL), ("1-2.replay", PROOF), ("tiny.level", TINY)],
                            b"format = 1.0\nid = seed\nname = Seed\nauthor = Pemble\nversion = 1.2\n"
                            b"licence = CC BY-SA 4.0\ndescription = Two.\nlevel = 1-2.level\nlevel = tiny.level\n"),
        "newer-minor": world(sound, b"format = 1.9\nid = seed\nbanner = gold\nversion = 1\nlevel = 1-2.level\n"),
        "newer-major": world(sound, b"format = 2.0\nid = seed\nversion = 1\nlevel = 1-2.level\n"),
        "symlink": world(sound, extra=[entry("x.level", kind=tarfile.SYMTYPE, link="/etc/passwd")]),
        "hardlink": world(sound, extra=[entry("x.level", kind=tarfile.LNKTYPE, link="1-2.level")]),
        "folder": world(sound, extra=[entry("levels", kind=tarfile.DIRTYPE)]),
        "fifo": world(sound, extra=[entry("p.level", kind=tarfile.FIFOTYPE)]),
        "device": world(sound, extra=[entry("zero.png", kind=tarfile.CHRTYPE)]),
        "above": world(sound, extra=[entry("../x.level", TINY)]),
        "absolute": world(sound, extra=[entry("/tmp/x.level", TINY)]),
        "unnamed-member": world(sound, extra=[entry("tiny.level", TINY)]),
        "no-manifest": archive([entry(n, d) for n, d in sound]),
        "plain-tar": archive([entry("world.pack", manifest(sound))] + [entry(n, d) for n, d in sound], False),
    }
    # A member changed after the manifest took its hash.
    pack = manifest(sound)
    seeds["changed"] = archive([entry("world.pack", pack), entry("1-2.level", LEVEL + b"#"),
                                entry("1-2.replay", PROOF)])
    whole = seeds["sound"]
    seeds["cut-short"] = whole[: len(whole) // 2]
    for name, data in sorted(seeds.items()):
        with open(os.path.join(CORPUS, name + ".pellimor-world"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
