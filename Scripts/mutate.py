#!/usr/bin/env python3
"""One-change-at-a-time fault seeding for the game module's tests (kept out of CI).

  mutate.py list FILE...            every change the tool would try, one a line
  mutate.py run --build DIR FILE... tries each change: applies it, rebuilds the
                                     module's test programs, runs their tests,
                                     restores the file, and appends a JSON line
                                     per change to the log (--log); a change
                                     already in the log is skipped, so a run
                                     can be stopped and resumed
  mutate.py run --rerun OLD --log NEW ...
                                     tries again only what survived in OLD,
                                     once tests have been added
  mutate.py report LOG              counts by file, and the changes that survived

Changes: each decimal literal (integers +1, or 1 for 0; floating values halved,
or 1 for 0), each comparison (< and <=, > and >=, == and !=), true and false,
&& and ||, and each if's and each ?:'s condition negated. A < or > counts as a
comparison only with white space on both sides, so template brackets stay as they
are.
Comments, strings, character literals and preprocessor lines are left alone.
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time

IDENT = re.compile(r"[A-Za-z_]\w*")
NUMBER = re.compile(r"(?:\d+\.\d*|\.\d+|\d+)(?:[eE][+-]?\d+)?[fFuUlL]*|0[xX][0-9a-fA-F']+[uUlL]*")
PUNCT = ["<<=", ">>=", "<=>", "->*", "...", "==", "!=", "<=", ">=", "&&", "||", "<<", ">>", "->", "::",
         "++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="]


def tokens(text):
    """Yields (kind, start, end) for the code tokens of a C++ source."""
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 2
                    continue
                if text.startswith("/*", i):
                    end = text.find("*/", i + 2)
                    i = n if end < 0 else end + 2
                    continue
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:])
        if m:
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + m.end())
            i = n if end < 0 else end + len(close)
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            yield ("string", i, j + 1)
            i = j + 1
            continue
        m = IDENT.match(text, i)
        if m:
            # An identifier ending in a string prefix (TEXT, L, u8) is still an identifier.
            yield ("ident", i, m.end())
            i = m.end()
            continue
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            m = NUMBER.match(text, i)
            yield ("number", i, m.end())
            i = m.end()
            continue
        for p in PUNCT:
            if text.startswith(p, i):
                yield ("punct", i, i + len(p))
                i += len(p)
                break
        else:
            yield ("punct", i, i + 1)
            i += 1


def mutate_number(lit):
    if lit[:2].lower() == "0x" or "'" in lit:
        return None
    m = re.fullmatch(r"([0-9.eE+-]+?)([fFuUlL]*)", lit)
    if not m:
        return None
    body, suffix = m.groups()
    is_float = any(ch in body for ch in ".eE") or "f" in suffix.lower()
    if not is_float:
        return str(int(body) + 1) + suffix
    value = float(body)
    if value == 0.0:
        new = "1.0"
    else:
        new = repr(value / 2.0)
    if "f" in suffix.lower() and "." not in new and "e" not in new:
        new += ".0"
    return new + suffix


def matching_paren(toks, k, text):
    depth = 0
    for j in range(k, len(toks)):
        s = text[toks[j][1]:toks[j][2]]
        if s == "(":
            depth += 1
        elif s == ")":
            depth -= 1
            if depth == 0:
                return j
    return None


# Tokens a ?:'s condition cannot reach back past.
CONDITION_STOP = {"(", "[", "{", "}", ",", ";", "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=",
                  "return", "?", ":", "<<"}


def ternary_condition(toks, k, text):
    """The span of the condition before the ? at toks[k]: back to the nearest token it cannot reach past."""
    depth = 0
    j = k - 1
    while j >= 0:
        s = text[toks[j][1]:toks[j][2]]
        if s in (")", "]"):
            depth += 1
        elif s in ("(", "[") and depth > 0:
            depth -= 1
        elif depth == 0 and s in CONDITION_STOP:
            break
        j -= 1
    if j + 1 >= k:
        return None
    return toks[j + 1][1], toks[k - 1][2]


COMPARE_SWAP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}


def mutants(path):
    """Each change as a dict: offset, length, replacement, line and a short description."""
    text = open(path, encoding="utf-8").read()
    toks = list(tokens(text))
    out = []

    def add(start, end, new, kind):
        line = text.count("\n", 0, start) + 1
        old = text[start:end]
        out.append({"file": path, "offset": start, "length": end - start, "new": new, "line": line,
                    "kind": kind, "what": f"{kind} {old!r} -> {new!r}" if len(old) < 60 else f"{kind} at {line}"})

    for k, (kind, a, b) in enumerate(toks):
        s = text[a:b]
        if kind == "number":
            new = mutate_number(s)
            if new is not None and new != s:
                add(a, b, new, "literal")
        elif kind == "ident" and s in ("true", "false"):
            add(a, b, "false" if s == "true" else "true", "boolean")
        elif kind == "punct" and s in COMPARE_SWAP:
            if s in ("<", ">"):
                before = text[a - 1] if a > 0 else " "
                after = text[b] if b < len(text) else " "
                if not (before.isspace() and after.isspace()):
                    continue
            add(a, b, COMPARE_SWAP[s], "compare")
        elif kind == "punct" and s in ("&&", "||"):
            if text[a - 1].isspace() and text[b].isspace():
                add(a, b, "||" if s == "&&" else "&&", "logic")
        elif kind == "ident" and s == "if":
            k2 = k + 1
            if k2 < len(toks) and text[toks[k2][1]:toks[k2][2]] == "constexpr":
                continue
            if k2 < len(toks) and text[toks[k2][1]:toks[k2][2]] == "(":
                close = matching_paren(toks, k2, text)
                if close is None:
                    continue
                inner_a, inner_b = toks[k2][2], toks[close][1]
                inner = text[inner_a:inner_b]
                if ";" in inner:  # an if with an initialiser: leave it
                    continue
                add(inner_a, inner_b, "!(" + inner + ")", "branch")
        elif kind == "punct" and s == "?":
            span = ternary_condition(toks, k, text)
            if span:
                add(span[0], span[1], "!(" + text[span[0]:span[1]] + ")", "ternary")
    return out


def mutant_id(m):
    return f"{m['file']}:{m['offset']}:{m['kind']}:{m['new']}"


def load_done(log):
    done = {}
    if os.path.exists(log):
        with open(log, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    r = json.loads(line)
                    done[r["id"]] = r
    return done


def run_tests(build, test_dirs, jobs, timeout):
    for d in test_dirs:
        cmd = ["ctest", "--test-dir", os.path.join(build, d), "-j", str(jobs), "--stop-on-failure",
               "--timeout", str(timeout)]
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            failed = re.findall(r"^\s*\d+ - (\S+) \((\w+)\)", r.stdout, re.M)
            if failed and all(why == "Timeout" for _, why in failed):
                return "timeout", [name for name, _ in failed[:5]]
            return "killed", [name for name, _ in failed[:5]]
    return "survived", []


def cmd_run(args):
    targets = args.targets.split(",")
    test_dirs = args.test_dirs.split(",")
    done = load_done(args.log)
    todo = [m for f in args.files for m in mutants(f)]
    if args.kinds:
        todo = [m for m in todo if m["kind"] in args.kinds.split(",")]
    if args.lines:
        lo, hi = (int(x) for x in args.lines.split("-"))
        todo = [m for m in todo if lo <= m["line"] <= hi]
    if args.rerun:
        earlier = load_done(args.rerun)
        todo = [m for m in todo if earlier.get(mutant_id(m), {}).get("status") == "survived"]
    todo = [m for m in todo if mutant_id(m) not in done]
    print(f"{len(todo)} changes to try", flush=True)
    interrupted = False

    def stop(*_):
        nonlocal interrupted
        interrupted = True

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    for n, m in enumerate(todo, 1):
        if interrupted:
            break
        with open(m["file"], encoding="utf-8") as f:
            original = f.read()
        mutated = original[:m["offset"]] + m["new"] + original[m["offset"] + m["length"]:]
        started = time.time()
        try:
            with open(m["file"], "w", encoding="utf-8") as f:
                f.write(mutated)
            b = subprocess.run(["cmake", "--build", args.build, "-j", str(args.jobs), "--target", *targets],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if b.returncode != 0:
                status, failed = "uncompilable", []
            else:
                status, failed = run_tests(args.build, test_dirs, args.jobs, args.timeout)
        finally:
            with open(m["file"], "w", encoding="utf-8") as f:
                f.write(original)
        r = dict(m, id=mutant_id(m), status=status, failed=failed, seconds=round(time.time() - started, 1))
        with open(args.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(r) + "\n")
        if status == "survived" or args.verbose:
            print(f"[{n}/{len(todo)}] {status:12} {m['file']}:{m['line']} {m['what']}", flush=True)
    # Leave the build matching the restored sources.
    subprocess.run(["cmake", "--build", args.build, "-j", str(args.jobs), "--target", *targets],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cmd_list(args):
    for f in args.files:
        for m in mutants(f):
            print(f"{m['file']}:{m['line']}: {m['what']}")


def cmd_report(args):
    results = list(load_done(args.log).values())
    by_file = {}
    for r in results:
        by_file.setdefault(r["file"], {}).setdefault(r["status"], 0)
        by_file[r["file"]][r["status"]] += 1
    statuses = ["killed", "timeout", "survived", "uncompilable"]
    print(f"{'file':60} " + " ".join(f"{s:>12}" for s in statuses))
    for f in sorted(by_file):
        print(f"{f:60} " + " ".join(f"{by_file[f].get(s, 0):12}" for s in statuses))
    total = {s: sum(v.get(s, 0) for v in by_file.values()) for s in statuses}
    print(f"{'total':60} " + " ".join(f"{total[s]:12}" for s in statuses))
    if not args.counts_only:
        print("\nsurvived:")
        for r in sorted(results, key=lambda r: (r["file"], r["line"])):
            if r["status"] == "survived":
                print(f"  {r['file']}:{r['line']} {r['what']}")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    l = sub.add_parser("list")
    l.add_argument("files", nargs="+")
    r = sub.add_parser("run")
    r.add_argument("--build", required=True)
    r.add_argument("--log", default="mutants.jsonl")
    r.add_argument("--jobs", type=int, default=8)
    r.add_argument("--timeout", type=int, default=120, help="seconds a single test may take")
    r.add_argument("--targets", default="BrindlefenModelTests,BrindlefenWorldTests,BrindlefenPlayTests,"
                   "BrindlefenModuleTests,PlatformRenderTests")
    r.add_argument("--test-dirs", default="Tests/Brindlefen,Tests/Platform/Render")
    r.add_argument("--kinds", help="only these kinds: literal,boolean,compare,logic,branch,ternary")
    r.add_argument("--lines", help="only lines A-B")
    r.add_argument("--rerun", metavar="LOG", help="only the changes that survived in an earlier log")
    r.add_argument("-v", "--verbose", action="store_true")
    r.add_argument("files", nargs="+")
    rep = sub.add_parser("report")
    rep.add_argument("log")
    rep.add_argument("--counts-only", action="store_true")
    args = p.parse_args()
    {"list": cmd_list, "run": cmd_run, "report": cmd_report}[args.cmd](args)


if __name__ == "__main__":
    main()
