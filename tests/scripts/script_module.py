"""Loads one of scripts/' checkers, which are scripts without a .py ending, as a module."""

import os
import sys
import types

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def load_script(name):
    """The script scripts/NAME, its source run in a module of its own (named with underscores)."""
    path = os.path.join(ROOT, "scripts", name)
    module = types.ModuleType(name.replace("-", "_"))
    module.__file__ = path
    sys.modules[module.__name__] = module
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module
