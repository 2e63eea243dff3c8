"""Compares two CSV exports of KITHLY person by person, field by field.

Usage: same_people.py A.csv B.csv
A memo's lines may stand in any order: the labelled lines follow the order of the card's
properties, which a server may sort. Prints the first people that differ; the exit status
is 0 when all are the same, 1 otherwise.
"""

import csv
import sys


def people(path):
    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.DictReader(file))
    for row in rows:
        row["MEMO"] = sorted(row["MEMO"].split("\n"))
    return rows


def main(a_path, b_path):
    a_side, b_side = people(a_path), people(b_path)
    if len(a_side) != len(b_side):
        print(f"{len(a_side)} people in {a_path}, {len(b_side)} in {b_path}")
        return 1
    differing = [(a, b) for a, b in zip(a_side, b_side) if a != b]
    for a, b in differing[:5]:
        print(f"{a['FULL_NAME']}: {a}\n{b['FULL_NAME']}: {b}")
    if differing:
        print(f"{len(differing)} of {len(a_side)} people differ")
        return 1
    print(f"{len(a_side)} people the same")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]) if len(sys.argv) == 3 else __doc__)
