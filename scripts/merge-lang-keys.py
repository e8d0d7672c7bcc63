#!/usr/bin/env python3
"""Merge the keys declared in docs/lang-keys/*.json into assets/lang/en.json.

New keys are added with their English text; texts already in en.json are kept (a different text
in a declaration is reported, not applied). Then every other table is compared with en.json and
the keys it lacks or has beyond en.json are listed. Keys looked up in src/ that en.json lacks are
listed too.

  scripts/merge-lang-keys.py          merge and report
  scripts/merge-lang-keys.py --check  report only; exit status 1 when anything is missing
"""

import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LANG_DIR = ROOT / "assets" / "lang"
DECLARED_DIR = ROOT / "docs" / "lang-keys"
OTHER_LANGUAGES = ["sw", "hi", "es", "ar", "fr", "pt"]
LOOKUP = re.compile(
    r'(?:\bLangService::|(?<![\w.>:]))t\(\s*(?:u"((?:[^"\\]|\\.)*)"_s|QStringLiteral\("((?:[^"\\]|\\.)*)"\))')


def read_object(path):
    with open(path, encoding="utf-8") as handle:
        value = json.load(handle)
    if not isinstance(value, dict):
        raise ValueError(f"{path}: the top level must be an object")
    return value


def write_object(path, table):
    text = json.dumps(dict(sorted(table.items())), ensure_ascii=False, indent=2)
    path.write_text(text + "\n", encoding="utf-8")


def declared_keys():
    keys, origin, problems = {}, {}, []
    for path in sorted(DECLARED_DIR.glob("*.json")):
        try:
            table = read_object(path)
        except (ValueError, json.JSONDecodeError) as error:
            problems.append(f"{path.relative_to(ROOT)}: {error}")
            continue
        for key, text in table.items():
            if not isinstance(text, str) or not text:
                problems.append(f"{path.relative_to(ROOT)}: {key!r} needs a non-empty English text")
                continue
            if key in keys and keys[key] != text:
                problems.append(f"{key!r}: {origin[key]} says {keys[key]!r}, {path.name} says {text!r}")
                continue
            keys[key], origin[key] = text, path.name
    return keys, problems


def keys_in_code():
    found = set()
    for path in (ROOT / "src").rglob("*"):
        if path.suffix in (".cpp", ".h") and path.is_file():
            for match in LOOKUP.finditer(path.read_text(encoding="utf-8", errors="replace")):
                key = match.group(1) if match.group(1) is not None else match.group(2)
                if key:
                    found.add(key)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="change nothing; fail when keys are missing")
    args = parser.parse_args()

    english_path = LANG_DIR / "en.json"
    english = read_object(english_path) if english_path.exists() else {}
    declared, problems = declared_keys()
    for problem in problems:
        print(f"warning: {problem}")

    added = {key: text for key, text in declared.items() if key not in english}
    for key, text in declared.items():
        if key in english and english[key] != text:
            print(f"note: en.json keeps {key!r} = {english[key]!r} (declared as {text!r})")
    missing_anywhere = bool(added)
    if added and not args.check:
        english.update(added)
        write_object(english_path, english)
    print(f"en.json: {len(english)} keys, {len(added)} {'to add' if args.check else 'added'}")
    for key in sorted(added):
        print(f"  + {key}")

    undeclared = sorted(keys_in_code() - english.keys() - added.keys())
    if undeclared:
        missing_anywhere = True
        print(f"looked up in src/ but not in en.json ({len(undeclared)}):")
        for key in undeclared:
            print(f"  ? {key}")

    for language in OTHER_LANGUAGES:
        path = LANG_DIR / f"{language}.json"
        table = read_object(path) if path.exists() else {}
        missing = sorted(english.keys() - table.keys())
        extra = sorted(table.keys() - english.keys())
        missing_anywhere = missing_anywhere or bool(missing) or bool(extra)
        print(f"{language}.json: {len(table)} keys, {len(missing)} missing, {len(extra)} not in en.json")
        for key in missing:
            print(f"  - {key}: {english[key]!r}")
        for key in extra:
            print(f"  x {key}")
    return 1 if args.check and missing_anywhere else 0


if __name__ == "__main__":
    sys.exit(main())
