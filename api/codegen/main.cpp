// porlu-codegen: turns the OpenAPI documents under api/openapi into the records, vocabularies and
// endpoint classes of the REST client.
//
//   porlu-codegen --out DIR [--model-chunks N] [--api-chunks N] [--stamp FILE] doc.yaml...

#include "emit.h"
#include "loader.h"

#include <fstream>
#include <iostream>

int main(int argc, char **argv)
{
    std::string outDir, stamp;
    int modelChunks = 16, apiChunks = 8;
    std::vector<std::string> documents;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "porlu-codegen: " << arg << " needs a value" << std::endl;
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--out")
            outDir = next();
        else if (arg == "--model-chunks")
            modelChunks = std::stoi(next());
        else if (arg == "--api-chunks")
            apiChunks = std::stoi(next());
        else if (arg == "--stamp")
            stamp = next();
        else
            documents.push_back(arg);
    }
    if (outDir.empty() || documents.empty() || modelChunks < 1 || apiChunks < 1) {
        std::cerr << "usage: porlu-codegen --out DIR [--model-chunks N] [--api-chunks N] [--stamp FILE] doc.yaml..."
                  << std::endl;
        return 2;
    }
    codegen::Api api;
    codegen::loadApi(documents, api);
    codegen::emitApi(api, outDir, modelChunks, apiChunks);
    if (!stamp.empty())
        std::ofstream(stamp) << "ok\n";
    return 0;
}
