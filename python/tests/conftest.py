"""What the tests of the module lumo share: the fixture folder of the program's tests."""
import pathlib

import pytest

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data"


@pytest.fixture
def data():
    """The path of a fixture file of tests/data, as a string."""
    def path(name):
        p = DATA / name
        assert p.is_file(), p
        return str(p)
    return path
