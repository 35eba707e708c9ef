// template-name: Costco product data conversion template
// template-description: Convert Costco JSON product data
// converter: costco
//
// Hands every entry of a Costco product file to the built-in Costco converter: the title from "name" or
// "englishName", the price from "basePrice" (its "value" and "currencyIso") or "price", the description
// without markup, the images with the product picture first, the SKU, the brand and the product link,
// and shipping defaults chosen by the category the title and description suggest.
//
// The stock comes from the entry's "stock", else from the run's parameters, else it is 100.
