#!/usr/bin/env python3
"""Writes the country dictionary (GJ.txt) from Debian's iso-codes package:
the ISO 3166-1 list with its numeric codes, which GB/T 2659 uses as well,
and the package's Chinese (zh_CN) names of the countries.

    python3 Host/CodeDict/tools/MakeCountryDict.py > Host/CodeDict/data/GJ.txt
"""
import gettext
import json

LIST = "/usr/share/iso-codes/json/iso_3166-1.json"
CATALOGUE = "/usr/share/locale/zh_CN/LC_MESSAGES/iso_3166-1.mo"


def main():
    with open(CATALOGUE, "rb") as mo:
        names = gettext.GNUTranslations(mo)
    with open(LIST, encoding="utf-8") as data:
        countries = json.load(data)["3166-1"]
    print("# The countries and regions of persons and treaties, by their three-digit")
    print("# numeric code.")
    print("#")
    print("# Source: ISO 3166-1 (numeric codes, which GB/T 2659 uses as well) with the")
    print("# Chinese names of its zh_CN catalogue, both from Debian's iso-codes package;")
    print("# made by Host/CodeDict/tools/MakeCountryDict.py.")
    print()
    print("[Items]")
    for country in sorted(countries, key=lambda c: c["numeric"]):
        print(f"{country['numeric']} | {names.gettext(country['name'])}")


main()
