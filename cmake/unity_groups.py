#!/usr/bin/env python3
"""Splits the sources of one target into unity groups whose files can share a translation unit.

Usage: unity_groups.py GROUP_PREFIX BATCH_SIZE SOURCE...
Prints one line "SOURCE;GROUP" per source. Sources that fit with no other are given a group of
their own.

Test files keep their helpers, constants and fixtures in anonymous namespaces under short names
(kSize, click, Case), and the same names recur from file to file. In one translation unit every
file sees the file-local names of the files before it, so two files go together only when:
  - no name one defines at file scope (a column-0 declaration, as clang-format lays out
    namespace members) is an identifier of the other, unless both mean the same thing by it (the
    same using-declaration);
  - both carry the same file-scope using-directives (they widen every later lookup);
  - both or neither include window system headers (their macros reach every later file).
The test names of gtest's TEST macros count as definitions (they become class names).

The reading is textual and errs towards separate groups. Should two files still fail to compile
together, rename the clashing file-local name, or set SKIP_UNITY_BUILD_INCLUSION on one of them
in its CMakeLists.txt (it is then compiled on its own).
"""
import re
import sys

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
UNQUALIFIED = re.compile(r"(::|\.|->)?\s*\b([A-Za-z_][A-Za-z0-9_]*)")
KEYWORDS = {
    "alignas", "auto", "bool", "char", "class", "const", "consteval", "constexpr", "constinit",
    "double", "enum", "explicit", "extern", "float", "inline", "int", "int64_t", "int32_t",
    "long", "namespace", "operator", "short", "signed", "static", "std", "struct", "template",
    "thread_local", "typename", "uint8_t", "uint32_t", "uint64_t", "union", "unsigned", "using",
    "void", "volatile", "size_t", "string", "string_view", "vector", "array",
}
PLATFORM_INCLUDE = re.compile(r'^#\s*include\s*[<"]([^>"]*(windows\.h|winsock|X11/|win32/|x11)[^>"]*)[>"]',
                              re.M)


def strip_comments_and_literals(text):
    """The source with comments removed and string and character literals emptied."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            out.append('""')
            i = n if end < 0 else end + len(m.group(1)) + 2
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def definitions(code):
    """(names with a meaning, using-directives) declared at file scope."""
    names = {}
    directives = set()
    own = object()  # a meaning no other file shares
    for line in code.splitlines():
        if not line or line[0] in " \t}{)":
            continue
        s = line.strip()
        if s.startswith("#define"):
            m = IDENT.match(s[len("#define"):].strip())
            if m:
                names[m.group(0)] = own
            continue
        if s.startswith("#") or s.startswith("namespace") or s.startswith("template"):
            continue
        m = re.match(r"using\s+namespace\s+([\w:]+)", s)
        if m:
            directives.add(m.group(1))
            continue
        m = re.match(r"using\s+([\w:]+::(\w+))\s*;", s)
        if m:
            names.setdefault(m.group(2), "using " + m.group(1))
            continue
        m = re.match(r"using\s+(\w+)\s*=", s)
        if m:
            names[m.group(1)] = own
            continue
        m = re.match(r"(TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)", s)
        if m:
            names[f"{m.group(2)}_{m.group(3)}_Test"] = own
            names.setdefault(m.group(2), "suite " + m.group(2))
            continue
        m = re.match(r"INSTANTIATE_TEST_SUITE_P\s*\(\s*(\w*)\s*,\s*(\w+)", s)
        if m:
            names[f"gtest_{m.group(1)}{m.group(2)}"] = own
            names.setdefault(m.group(2), "suite " + m.group(2))
            continue
        m = re.match(r"(?:typedef\s.*?\b)?(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", s)
        if m:
            names[m.group(1)] = own
            continue
        # A function (name before the first parenthesis, when no '=' comes first) or variables
        # (every name before '=', '{', '[', ',' or ';').
        eq, paren = s.find("="), s.find("(")
        if paren >= 0 and (eq < 0 or paren < eq):
            head = s[:paren]
            op = re.search(r"operator\s*\S+\s*$", head)
            if op:
                names[op.group(0).replace(" ", "")] = own
                continue
            ids = IDENT.findall(head)
            if ids and ids[-1] not in KEYWORDS:
                names[ids[-1]] = own
            continue
        for m in re.finditer(r"([A-Za-z_]\w*)\s*(?:=|\{|\[|,|;)", s):
            if m.group(1) not in KEYWORDS:
                names[m.group(1)] = own
    return names, directives


class Source:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code = strip_comments_and_literals(text)
        # Identifiers looked up unqualified: a name after "::", "." or "->" is looked up in a
        # scope of its own, which file-local names of another file never enter.
        self.tokens = {m.group(2) for m in UNQUALIFIED.finditer(code) if not m.group(1)}
        self.names, self.directives = definitions(code)
        self.platform = bool(PLATFORM_INCLUDE.search(text))

    def clashes(self, other):
        if self.directives != other.directives or self.platform != other.platform:
            return True
        for a, b in ((self, other), (other, self)):
            for name, meaning in a.names.items():
                if (name in b.tokens or name in b.names) and b.names.get(name) != meaning:
                    return True
        return False


def main():
    prefix, batch = sys.argv[1], int(sys.argv[2])
    sources = [Source(p) for p in sys.argv[3:]]
    groups = []
    for src in sources:
        for g in groups:
            if len(g) < batch and not any(src.clashes(o) for o in g):
                g.append(src)
                break
        else:
            groups.append([src])
    for i, g in enumerate(groups):
        for src in g:
            print(f"{src.path};{prefix}{i}")


if __name__ == "__main__":
    main()
