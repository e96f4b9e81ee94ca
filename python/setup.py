"""Builds the extension module kestrom._kestrom from the library's sources.

The sources are those of the CMake target kestrom, read from the one list
CMake keeps (add_library(kestrom ...) in ../src/CMakeLists.txt); the version
is CMake's project version. Compiled with pybind11's helpers (Debian's
python3-pybind11), C++20, without contraction into fused multiply-adds and
with SSE2 doubles on x86, as every other build of the library: the digit
arithmetic relies on round-to-nearest IEEE double operations.

KESTROM_BUILD_JOBS=N compiles on N processes (default: one per CPU).
"""

import os
import platform
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def library_sources():
    """The sources of add_library(kestrom ...), relative to this folder."""
    path = os.path.join(ROOT, "src", "CMakeLists.txt")
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    match = re.search(r"add_library\(\s*kestrom\s+STATIC\s+([^)]*)\)", text)
    if match is None:
        raise RuntimeError(f"{path}: no add_library(kestrom STATIC ...)")
    sources = match.group(1).split()
    for s in sources:
        if not re.fullmatch(r"[\w/.-]+\.cpp", s):
            raise RuntimeError(f"{path}: not a plain source file name: {s}")
    return [os.path.join("..", "src", s) for s in sources]


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"project\(\s*kestrom\s+VERSION\s+([0-9.]+)", f.read())
    if match is None:
        raise RuntimeError("CMakeLists.txt: no project(kestrom VERSION ...)")
    return match.group(1)


VERSION = project_version()
flags = ["-ffp-contract=off", "-pthread"]
if re.fullmatch(r"x86_64|AMD64|i.86", platform.machine()):
    flags += ["-msse2", "-mfpmath=sse"]

ParallelCompile("KESTROM_BUILD_JOBS", default=0).install()

setup(
    version=VERSION,
    ext_modules=[
        Pybind11Extension(
            "kestrom._kestrom",
            ["src/kestrom_module.cpp"] + library_sources(),
            include_dirs=[os.path.join("..", "src")],
            define_macros=[("KESTROM_VERSION", f'"{VERSION}"')],
            cxx_std=20,
            extra_compile_args=flags,
            extra_link_args=["-pthread"],
        )
    ],
)
