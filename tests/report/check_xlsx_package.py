# Checks an .xlsx file as a package: every CRC, [Content_Types].xml first and naming every part
# (and nothing missing), every relationship's target present, every part well-formed XML.
# Prints {"problems": [...], "parts": [...], "rows": {sheet: rows}, "extent": {sheet: ref}}.
import json, posixpath, re, sys, zipfile
import xml.etree.ElementTree as ET
book = zipfile.ZipFile(sys.argv[1])
problems = []
bad = book.testzip()
if bad:
    problems.append("CRC or data wrong: " + bad)
names = book.namelist()
if names[0] != "[Content_Types].xml":
    problems.append("[Content_Types].xml is not first")
types = ET.fromstring(book.read("[Content_Types].xml"))
ns = "{http://schemas.openxmlformats.org/package/2006/content-types}"
defaults = {d.get("Extension") for d in types.iter(ns + "Default")}
overrides = {o.get("PartName").lstrip("/") for o in types.iter(ns + "Override")}
for part in overrides - set(names):
    problems.append("typed but missing: " + part)
rows, extent = {}, {}
for name in names:
    data = book.read(name)
    if name != "[Content_Types].xml" and name not in overrides and not (
            name.endswith(".rels") and "rels" in defaults):
        problems.append("no content type: " + name)
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        problems.append("not XML: %s: %s" % (name, error))
        continue
    if name.endswith(".rels"):
        base = posixpath.dirname(posixpath.dirname(name))
        for relation in root:
            target = posixpath.normpath(posixpath.join(base, relation.get("Target")))
            if target not in names:
                problems.append("%s points to missing %s" % (name, target))
    if name.startswith("xl/worksheets/sheet"):
        rows[name] = data.count(b"<row ")
        extent[name] = re.search(rb'<dimension ref="([^"]+)"', data).group(1).decode()
print(json.dumps({"problems": problems, "parts": names, "rows": rows, "extent": extent}))
