# Reads an .xlsx file's first sheet with openpyxl (which, as Excel, reads _x005F_ as "_").
# Prints {"sheets": [...], "cells": [[...]...], "types": [[...]...]}.
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
cells = [[c.value for c in row] for row in book.worksheets[0].iter_rows()]
types = [[c.data_type for c in row] for row in book.worksheets[0].iter_rows()]
print(json.dumps({"sheets": book.sheetnames, "cells": cells, "types": types}))
