#!/usr/bin/env python3
"""Lists every function of the web build that can be on the call stack when
the program waits (calls the import kvz_page_wait), one name a line, for
Asyncify to instrument those alone.

    wait_callers.py WASM_DIS PROGRAM.wasm OUT.txt

PROGRAM.wasm is the program linked as the real one but without Asyncify and
with function names. A function is listed when it calls a listed function or
the import directly, or makes an indirect call whose signature is that of a
listed function in the table (a virtual call or a std::function may reach it).
"""
import re
import subprocess
import sys

WAIT_IMPORT = 'kvz_page_wait'

FUNC = re.compile(r' \(func \$(\S+)(.*)$')
IMPORT = re.compile(r' \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)$')
DIRECT = re.compile(r'\(call \$([^\s)]+)')
INDIRECT = re.compile(r'\(call_indirect (?:\$\S+ )?\(type \$([^\s)]+)\)')
PARAMS = re.compile(r'\(param (?:\$\S+ )?([a-z0-9 ]+)\)')
RESULTS = re.compile(r'\(result ([a-z0-9 ]+)\)')


def signature(header):
    """A function header's signature, named as the text format names types."""
    params = ' '.join(PARAMS.findall(header)).split()
    results = ' '.join(RESULTS.findall(header)).split()
    return '_'.join(params or ['none']) + '_=>_' + '_'.join(results or ['none'])


def read_module(text):
    functions = {}  # name: [signature, direct callees, indirect call signatures]
    imports = set()
    table = set()
    current = None
    for line in text.split('\n'):
        match = IMPORT.match(line)
        if match:
            imports.add(match.group(1))
            functions[match.group(1)] = [signature(match.group(2)), set(), set()]
            continue
        match = FUNC.match(line)
        if match:
            current = match.group(1)
            functions[current] = [signature(match.group(2)), set(), set()]
            continue
        if line.startswith(' (elem'):
            table.update(name.rstrip(')') for name in re.findall(r'\$(\S+)', line))
            current = None
        elif current:
            functions[current][1].update(DIRECT.findall(line))
            functions[current][2].update(INDIRECT.findall(line))
    return functions, imports, table


def wait_callers(functions, table):
    found = {WAIT_IMPORT}
    changed = True
    while changed:
        changed = False
        reachable = {functions[name][0] for name in found if name in table}
        for name, (_, direct, indirect) in functions.items():
            if name not in found and (direct & found or indirect & reachable):
                found.add(name)
                changed = True
    return found - {WAIT_IMPORT}


def unescape(name):
    """The name as the names section holds it (the text format escapes bytes)."""
    return re.sub(rb'\\([0-9a-f]{2})', lambda m: bytes([int(m.group(1), 16)]),
                  name.encode()).decode('utf-8')


def main(argv):
    if len(argv) != 4:
        sys.exit('usage: wait_callers.py WASM_DIS PROGRAM.wasm OUT.txt')
    text = subprocess.run([argv[1], argv[2]], check=True, capture_output=True, text=True).stdout
    functions, imports, table = read_module(text)
    if WAIT_IMPORT not in imports:
        sys.exit(f'{argv[2]}: no import {WAIT_IMPORT} (built without function names?)')
    callers = wait_callers(functions, table)
    if not any(WAIT_IMPORT in functions[name][1] for name in callers):
        sys.exit(f'{argv[2]}: nothing calls {WAIT_IMPORT}')
    with open(argv[3], 'w', encoding='utf-8') as out:
        out.writelines(unescape(name) + '\n' for name in sorted(callers - imports))


if __name__ == '__main__':
    main(sys.argv)
