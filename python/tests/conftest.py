"""What the tests of the module lumo share: the fixture folder of the program's tests. When
LUMO_INSTALLED names a folder (the test command's installed copy of the package), the module
under test must come from there."""
import os
import pathlib

import pytest

import lumo

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data"


def pytest_report_header(config):
    return f"lumo {lumo.__version__} from {lumo.__file__}"


def pytest_sessionstart(session):
    installed = os.environ.get("LUMO_INSTALLED")
    if installed and not pathlib.Path(lumo.__file__).resolve().is_relative_to(
            pathlib.Path(installed).resolve()):
        raise pytest.UsageError(f"lumo comes from {lumo.__file__}, not from {installed}")


@pytest.fixture
def data():
    """The path of a fixture file of tests/data, as a string."""
    def path(name):
        p = DATA / name
        assert p.is_file(), p
        return str(p)
    return path
