// A test folder named after no folder of src/: refused.
