"""Compares two sets of vCards property by property, card by card (matched by UID).

Usage: same_cards.py A B [--ignore NAME]...
A and B are each a vCard file or a folder of .vcf files. The content lines are unfolded
and each card is taken as the multiset of its properties: the name (with its group) and
the parameter names in capitals, the parameters in any order, the value exactly as it
stands. The order of the properties and the folding of the lines do not count. --ignore
leaves out a property by name. Prints each difference (the first 20 in full) and a count
by property name; the exit status is 0 when every card is the same, 1 otherwise.
"""

import collections
import pathlib
import sys


def split_unquoted(text, separator):
    parts, current, quoted = [], [], False
    for char in text:
        if char == '"':
            quoted = not quoted
        if char == separator and not quoted:
            parts.append("".join(current))
            current = []
        else:
            current.append(char)
    parts.append("".join(current))
    return parts


def property_of(line):
    quoted = False
    for at, char in enumerate(line):
        if char == '"':
            quoted = not quoted
        elif char == ":" and not quoted:
            head, value = line[:at], line[at + 1:]
            break
    else:
        raise ValueError("not a property: " + line)
    name, *parameters = split_unquoted(head, ";")
    normal = []
    for parameter in parameters:
        key, _, setting = parameter.partition("=")
        normal.append(key.upper() + "=" + setting)
    return name.upper(), tuple(sorted(normal)), value


def unfolded_lines(text):
    lines = []
    for line in text.replace("\r\n", "\n").split("\n"):
        if line[:1] in (" ", "\t") and lines:
            lines[-1] += line[1:]
        elif line:
            lines.append(line)
    return lines


def cards_in(text, where):
    cards, card = [], None
    for line in unfolded_lines(text):
        upper = line.upper()
        if upper == "BEGIN:VCARD":
            card = []
        elif upper == "END:VCARD":
            cards.append(card)
            card = None
        elif card is None:
            raise ValueError(f"{where}: a line outside a card: {line}")
        else:
            card.append(property_of(line))
    return cards


def read_side(path):
    path = pathlib.Path(path)
    files = sorted(path.glob("*.vcf")) if path.is_dir() else [path]
    by_uid = {}
    for file in files:
        for card in cards_in(file.read_text(encoding="utf-8"), file):
            uids = [value for name, _, value in card if name.split(".")[-1] == "UID"]
            if len(uids) != 1:
                raise ValueError(f"{file}: a card with {len(uids)} UIDs")
            if uids[0] in by_uid:
                raise ValueError(f"{file}: UID {uids[0]} twice")
            by_uid[uids[0]] = card
    return by_uid


def shown(prop):
    name, parameters, value = prop
    return ";".join((name,) + parameters) + ":" + value


def main(arguments):
    ignored = set()
    paths = []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--ignore":
            ignored.add(arguments.pop(0).upper())
        else:
            paths.append(argument)
    if len(paths) != 2:
        sys.exit(__doc__)
    a_side, b_side = (read_side(path) for path in paths)
    differences = []
    by_name = collections.Counter()
    for uid in sorted(a_side.keys() - b_side.keys()):
        differences.append(f"{uid}: only in {paths[0]}")
        by_name["(card)"] += 1
    for uid in sorted(b_side.keys() - a_side.keys()):
        differences.append(f"{uid}: only in {paths[1]}")
        by_name["(card)"] += 1
    for uid in sorted(a_side.keys() & b_side.keys()):
        kept = [collections.Counter(p for p in side[uid] if p[0].split(".")[-1] not in ignored)
                for side in (a_side, b_side)]
        for prop in sorted((kept[0] - kept[1]).elements()):
            differences.append(f"{uid}: - {shown(prop)}")
            by_name[prop[0]] += 1
        for prop in sorted((kept[1] - kept[0]).elements()):
            differences.append(f"{uid}: + {shown(prop)}")
            by_name[prop[0]] += 1
    for line in differences[:20]:
        print(line)
    if differences:
        counts = ", ".join(f"{name} {count}" for name, count in sorted(by_name.items()))
        print(f"{len(differences)} differences ({counts}) in {len(a_side)} and "
              f"{len(b_side)} cards")
        return 1
    print(f"{len(a_side)} cards the same")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
