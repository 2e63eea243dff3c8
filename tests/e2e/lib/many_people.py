"""Writes COUNT people: nine in ten as KITHLY's own CSV, the rest as vCards of other programs.

Usage: many_people.py COUNT FILE.csv FILE.vcf
The people differ in every field the record has, with accented names, memo lines of their
own and notes that need escapes; the cards add what no field holds (a photo, a second
address, a property of another program) and lines long enough to be folded.
"""

import csv
import sys

LAST = ["Smith", "Müller", "García", "O'Brien", "Nguyen", "Łukasz", "Dubois", "Van der Berg"]
FIRST = ["Anne", "José", "Zoë", "Bob", "Chloé", "Hans", "Mary-Jo", "Li"]
CITIES = [("Springfield", "IL", "62701"), ("Portland", "OR", "97201"),
          ("Austin", "TX", "78701"), ("Boston", "MA", "02108")]
CATEGORIES = ["FRIENDS", "WORK", "FAMILY", ""]
PHOTO = ("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJ"
         "RU5ErkJggg==")


def csv_person(number):
    city, state, zip_code = CITIES[number % len(CITIES)]
    category = CATEGORIES[number % len(CATEGORIES)]
    memo = [f"E-mail: person{number}@example.org"]
    if number % 3 == 0:
        memo.append(f"Nickname: P{number}")
    if number % 5 == 0:
        memo.append("Likes tea, not coffee; call after 6.")
    birthday = ["", f"19{50 + number % 50}-{1 + number % 12:02d}-{1 + number % 28:02d}",
                f"--{1 + number % 12:02d}-{1 + number % 28:02d}"][number % 3]
    return {
        "LNAME": f"{LAST[number % len(LAST)]}{number}",
        "FNAME": FIRST[number % len(FIRST)],
        "MNAME": "ABCDE"[number % 5] if number % 2 else "",
        "ADDRESS": f"{number} Main St",
        "ADDRESS2": "Apt 2" if number % 4 == 1 else "",
        "CITY": city,
        "STATE": state,
        "ZIP": zip_code,
        "BDAY": birthday,
        "H_PHONE": f"(202)555-{number % 10000:04d}",
        "W_PHONE": f"(312)555-{(number * 7) % 10000:04d}" if number % 2 else "",
        "PHONE_1": f"(415)555-{(number * 3) % 10000:04d}" if number % 3 == 1 else "",
        "PHONE_LABEL1": "Mobile" if number % 3 == 1 else "",
        "PHONE_2": "",
        "PHONE_LABEL2": "",
        "CATEGORY": category,
        "COMPANY": f"Acme {number % 17}, Inc." if number % 2 == 0 else "",
        "MEMO": "\n".join(memo),
    }


def card(number):
    long_note = ("A note long enough to be folded on a server that folds at 75 octets\\, "
                 f"with commas\\, semicolons\\; and a line break\\nfor person {number}.")
    return "".join(line + "\r\n" for line in [
        "BEGIN:VCARD",
        "VERSION:3.0",
        f"UID:card-{number:06d}@phone.example",
        f"FN:Card Person{number}",
        f"N:Person{number};Card;;;",
        f"EMAIL;TYPE=home:card{number}@phone.example",
        f"TEL;TYPE=cell:+44 7700 9{number % 100000:05d}",
        f"ADR;TYPE=work:;;{number} High St;London;;SW1A 1AA;United Kingdom",
        f"ADR;TYPE=home:;;{number} Low Rd;Leeds;;LS1 1AA;United Kingdom",
        f"NOTE:{long_note}",
        f"PHOTO;ENCODING=b;TYPE=PNG:{PHOTO}",
        f"X-PHONE-APP-ID:{number * 31}",
        "END:VCARD",
    ])


def main(count, csv_path, vcard_path):
    fields = list(csv_person(0).keys())
    cards = count // 10
    with open(csv_path, "w", newline="", encoding="utf-8") as out:
        writer = csv.DictWriter(out, fieldnames=fields, lineterminator="\r\n")
        writer.writeheader()
        for number in range(count - cards):
            writer.writerow(csv_person(number))
    with open(vcard_path, "w", newline="", encoding="utf-8") as out:
        for number in range(cards):
            out.write(card(number))


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2], sys.argv[3])
