#!/usr/bin/env python3
"""Checks that includes between the folders of the source tree run one way.

Every source file belongs to the first module of MODULES whose folder holds
it; a module may include only itself and the modules it lists. Test code
(tests/, */tests/, */fuzz/, bench/) may include anything, and nothing else may
include it. Finally the graph of folder-to-folder includes must have no cycle,
so that a folder split into subfolders stays layered too.

Only platform/ calls the operating system: outside it (and outside test code
and the testing library) no file includes an operating-system header such as
<unistd.h>, <termios.h> or <sys/...>.

Usage: check-includes.py SOURCE_DIR   (exit 0 when every rule holds)
"""
import os
import re
import sys

MAIN_TOOL_BASE = ["main_tool/widgets", "common", "history", "model_library/contract", "platform"]
MAIN_TOOL_SCREENS = ["main_tool/captions", "main_tool/editing", "main_tool/front_ends", "main_tool/logo",
                     "main_tool/keyboard", "main_tool/sales"]

# (folder, folders it may include). The first folder that holds a file wins,
# so deeper folders come before their parents.
MODULES = [
    ("platform", []),
    ("model_library/contract", []),
    ("common", ["model_library/contract", "platform"]),
    ("model_library", ["common", "model_library/contract", "platform"]),
    ("exchange", ["common", "history", "model_library/contract", "platform"]),
    ("history", ["common", "model_library/contract", "platform"]),
    ("transfer", ["platform"]),
    ("sales", ["common", "model_library/contract", "platform"]),
    ("converter", ["common", "history", "model_library/contract", "platform"]),
    ("tools/ecrsim", ["platform"]),
    ("tools/ecrtool", ["common", "exchange", "history", "model_library/contract", "platform"]),
    ("tools/ecrsales", ["sales", "exchange", "history", "converter", "common", "model_library/contract", "platform"]),
    ("tools/demodata", ["common", "model_library/contract", "platform"]),
    ("logo_converter", ["platform"]),
    ("keyboard_layout", ["common", "model_library/contract", "platform"]),
    # The main tool in layers: the dialog host and what every screen shares,
    # the screens' folders over it, the shell over them all.
    ("main_tool/widgets", ["common", "history", "model_library/contract", "platform"]),
    ("main_tool/captions", MAIN_TOOL_BASE),
    ("main_tool/editing", MAIN_TOOL_BASE),
    ("main_tool/front_ends", MAIN_TOOL_BASE + ["exchange"]),
    # The logo screens read the logo converter's result codes.
    ("main_tool/logo", MAIN_TOOL_BASE + ["logo_converter"]),
    ("main_tool/keyboard", MAIN_TOOL_BASE + ["keyboard_layout"]),
    ("main_tool/sales", MAIN_TOOL_BASE + ["sales"]),
    ("main_tool/shell", MAIN_TOOL_BASE + MAIN_TOOL_SCREENS),
    ("main_tool", MAIN_TOOL_BASE + MAIN_TOOL_SCREENS + ["main_tool/shell"]),
    ("testing", ["*"]),
]
# Headers of the operating system, as opposed to those of C and C++.
OS_HEADERS = {"unistd.h", "fcntl.h", "termios.h", "poll.h", "signal.h", "csignal", "dlfcn.h",
              "spawn.h", "pty.h", "dirent.h", "pwd.h", "grp.h", "pthread.h", "sched.h",
              "glob.h", "fnmatch.h", "wordexp.h", "syslog.h", "utmp.h", "termio.h"}
OS_HEADER_FOLDERS = ("sys/", "asm/", "linux/", "arpa/", "netinet/", "net/", "bits/")
OS_MODULES = {"platform", "testing", "test"}
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)
TEST_FOLDERS = re.compile(r"(^|/)(tests|fuzz|bench)(/|$)")
SKIPPED = re.compile(r"^(build[^/]*|demo|\.git)(/|$)")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(path):
    if TEST_FOLDERS.search(path):
        return "test"
    for folder, _ in MODULES:
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def allowed(module, target_module):
    if module == "test" or module == target_module:
        return True
    if target_module == "test":
        return False
    rule = dict(MODULES)[module]
    return "*" in rule or target_module in rule


def is_os_header(name):
    return name in OS_HEADERS or name.startswith(OS_HEADER_FOLDERS)


def os_header_problems(source, module, text):
    if module in OS_MODULES:
        return []
    return [f"{source}: includes <{name}>; only platform/ calls the operating system"
            for name in SYSTEM_INCLUDE.findall(text) if is_os_header(name)]


def resolve(root, source, name):
    """The included file relative to the root: beside the source first, then from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    if os.path.exists(os.path.join(root, name)):
        return os.path.normpath(name)
    return None


def sources(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        relative = "" if relative == "." else relative
        dirs[:] = [d for d in dirs if not SKIPPED.match(os.path.join(relative, d))]
        for name in files:
            if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                yield os.path.join(relative, name)


def find_cycle(edges):
    """A folder cycle as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for successor in sorted(edges.get(node, ())):
            if state.get(successor) == "open":
                return stack[stack.index(successor):] + [successor]
            if successor not in state:
                cycle = visit(successor)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    problems = []
    folder_edges = {}
    for source in sources(root):
        module = module_of(source)
        if module is None:
            problems.append(f"{source}: in no module of check-includes.py; add its folder there")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        problems.extend(os_header_problems(source, module, text))
        for name in INCLUDE.findall(text):
            target = resolve(root, source, name)
            if target is None:
                continue  # a generated header (ui_*.h, moc) or a system one in quotes
            target_module = module_of(target)
            if target_module is None:
                problems.append(f"{source}: includes {name}, which is in no module")
            elif not allowed(module, target_module):
                problems.append(f"{source}: {module} may not include {name} ({target_module})")
            if module != "test" and target_module != "test":
                here, there = os.path.dirname(source), os.path.dirname(target)
                if here != there:
                    folder_edges.setdefault(here, set()).add(there)
    cycle = find_cycle(folder_edges)
    if cycle:
        problems.append("folders include each other in a cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem)
    if not problems:
        print("includes run one way")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
